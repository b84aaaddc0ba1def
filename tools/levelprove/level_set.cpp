/*
 * Parses the level numbers and the pending list given to a run, and compares the reports of one
 * mode with each other. ParsePending reads the words after the mode through ParseRange, so both
 * accept the same forms. CheckAcrossLevels adds problems to the reports and ExcusePending turns
 * those of pending levels into notes, so ExcusePending has to run after the checks whose problems
 * it should move.
 */
#include "tools/levelprove/level_set.h"

#include <algorithm>
#include <sstream>

namespace flushline::levelprove {

namespace {
bool wholeNumber(const std::string& s, int& out) {
  // At most six digits are let through, so stoi cannot overflow; 0 is refused below because a
  // level number must be positive.
  if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
  out = std::stoi(s);
  return out > 0;
}
}  // namespace

std::vector<int> ParseRange(const std::string& text, std::string& error) {
  size_t dash = text.find('-');
  int a = 0, b = 0;
  // Without a dash, "7" becomes 7 to 7. With one, the text splits at the first dash, so "3-", "-5"
  // and "3-4-5" all fail in wholeNumber.
  bool ok = dash == std::string::npos
                ? wholeNumber(text, a) && (b = a, true)
                : wholeNumber(text.substr(0, dash), a) && wholeNumber(text.substr(dash + 1), b);
  if (!ok || b < a) {
    error = "\"" + text + "\" is not a level number or a range like 3-20";
    return {};
  }
  std::vector<int> out;
  for (int n = a; n <= b; ++n) out.push_back(n);
  return out;
}

std::map<std::string, std::set<int>> ParsePending(const std::string& text, std::string& error) {
  std::map<std::string, std::set<int>> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string mode, word;
    if (!(words >> mode)) continue;
    if (mode != "pvp" && mode != "pve") {
      error = "line " + std::to_string(number) + ": \"" + mode + "\" is not pvp or pve";
      return {};
    }
    while (words >> word) {
      std::vector<int> levels = ParseRange(word, error);
      if (levels.empty()) {
        error = "line " + std::to_string(number) + ": " + error;
        return {};
      }
      out[mode].insert(levels.begin(), levels.end());
    }
  }
  return out;
}

bool LayoutsAlike(const std::vector<LayoutPart>& a, const std::vector<LayoutPart>& b,
                  float tolerance) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size());
  // Each part of `a` takes the nearest part of its kind in `b` that is not taken yet. The search
  // starts from the tolerance itself, so a distance of exactly that much still counts.
  for (const LayoutPart& p : a) {
    size_t best = b.size();
    float bestDistance = tolerance;
    for (size_t j = 0; j < b.size(); ++j) {
      if (used[j] || b[j].kind != p.kind) continue;
      float d = (b[j].at - p.at).length();
      if (d <= bestDistance) best = j, bestDistance = d;
    }
    if (best == b.size()) return false;
    used[best] = true;
  }
  return true;
}

void CheckAcrossLevels(std::vector<LevelReport>& reports, const std::set<int>& pending) {
  std::map<int, const LevelReport*> byLevel;
  for (const LevelReport& r : reports) byLevel[r.level] = &r;
  for (LevelReport& r : reports) {
    for (const LevelReport& earlier : reports)
      if (earlier.level < r.level && !pending.count(earlier.level) &&
          LayoutsAlike(earlier.layout, r.layout))
        r.problem("the layout is alike that of level " + std::to_string(earlier.level));
    // Level 13 is compared with level 3, level 20 is skipped, and levels 1 to 10 find nothing to
    // compare with. Equal difficulty passes.
    auto before = byLevel.find(r.level - 10);
    if (r.level % 10 != 0 && before != byLevel.end() && !pending.count(before->first) &&
        r.difficulty() < before->second->difficulty())
      r.problem("difficulty " + std::to_string(r.difficulty()) + " falls back below level " +
                std::to_string(before->first) + "'s " +
                std::to_string(before->second->difficulty()));
  }
}

void ExcusePending(std::vector<LevelReport>& reports, const std::set<int>& pending) {
  for (LevelReport& r : reports) {
    if (!pending.count(r.level)) continue;
    std::vector<std::string> kept;
    for (const std::string& p : r.problems) {
      // basic() puts the same text in both lists, so equal text marks a problem that stays.
      if (std::find(r.basics.begin(), r.basics.end(), p) != r.basics.end())
        kept.push_back(p);
      else
        r.notes.push_back("pending redesign: " + p);
    }
    r.problems = std::move(kept);
  }
}

}  // namespace flushline::levelprove
