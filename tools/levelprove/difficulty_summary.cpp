/*
 * Turns one mode's level reports into a markdown table. The first report's mode picks the columns,
 * then a single pass cuts the list into runs of levels in the same ten and writes a row of means
 * for each run. Runs are found by comparing neighbours, so unsorted reports would split a ten over
 * several rows.
 */
#include "tools/levelprove/difficulty_summary.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace flushline::levelprove {

namespace {

std::string number(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The measure returns double so that int and float fields of a report go through the same
// averaging loop.
struct Column {
  const char* title;
  std::function<double(const LevelReport&)> measure;
  int decimals;
};

}  // namespace

std::string DifficultyByTens(const std::vector<LevelReport>& reports) {
  if (reports.empty()) return "";
  bool pvp = reports.front().mode == "pvp";
  std::vector<Column> columns;
  // Clearance is capped at 10 here, so one huge value cannot swamp the mean of its ten.
  if (pvp)
    columns = {
        {"Characters", [](const LevelReport& r) { return r.characters; }, 1},
        {"Bends", [](const LevelReport& r) { return r.bends; }, 1},
        {"Obstacles on straight ways", [](const LevelReport& r) { return r.straightTouch; }, 1},
        {"Hazards crossing", [](const LevelReport& r) { return r.hazardsCrossing; }, 1},
        {"Gadgets", [](const LevelReport& r) { return r.gadgets; }, 1},
        {"Clearance", [](const LevelReport& r) { return std::min(r.clearance, 10.0f); }, 2}};
  else
    columns = {
        {"Cuts", [](const LevelReport& r) { return r.cuts; }, 1},
        {"Gadgets", [](const LevelReport& r) { return r.gadgets; }, 1},
        {"Straight swipes winning (of 80)", [](const LevelReport& r) { return r.swipeWins; }, 1},
        {"Aim window", [](const LevelReport& r) { return r.clearance; }, 2}};
  std::string out = "| Levels |";
  for (const Column& c : columns) out += std::string(" ") + c.title + " |";
  out += " Difficulty: mean (least-greatest) |\n|---|";
  // One pass more than there are columns, for the difficulty column; the Levels column has its
  // rule already.
  for (size_t i = 0; i <= columns.size(); ++i) out += "---|";
  out += "\n";
  for (size_t from = 0; from < reports.size();) {
    // Level 10 gives 9 / 10 = 0 and stays with level 1; level 11 gives 1 and opens the next row.
    int ten = (reports[from].level - 1) / 10;
    size_t to = from;
    while (to < reports.size() && (reports[to].level - 1) / 10 == ten) ++to;
    // At least 1, as the first report always matches its own ten.
    double n = double(to - from);
    // The label names levels present: 21, 22 and 25 alone give "21-25".
    out += "| " + std::to_string(reports[from].level) + "-" +
           std::to_string(reports[to - 1].level) + " |";
    for (const Column& c : columns) {
      double sum = 0;
      for (size_t i = from; i < to; ++i) sum += c.measure(reports[i]);
      out += " " + number(sum / n, c.decimals) + " |";
    }
    int least = reports[from].difficulty(), most = least;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
      int d = reports[i].difficulty();
      least = std::min(least, d);
      most = std::max(most, d);
      sum += d;
    }
    out += " " + number(sum / n, 1) + " (" + std::to_string(least) + "-" + std::to_string(most) +
           ") |\n";
    from = to;
  }
  return out;
}

}  // namespace flushline::levelprove
