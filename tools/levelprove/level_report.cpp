/*
 * Turns the measures of one level into a difficulty number, a text report and a markdown table
 * row. Each of these branches on the mode: "pvp" picks the draw-path measures, any other value the
 * cut ones. The difficulty is not stored but computed from the fields at each call, so text and
 * table show the fields as they stand then.
 */
#include "tools/levelprove/level_report.h"

#include <cstdio>
#include <sstream>

namespace flushline::levelprove {

namespace {
std::string fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

// Draw-path example: 2 characters, 3 bends, 1 crossing hazard and 2 gadgets give 4 + 3 + 2 + 4 =
// 13; clearance does not count there. Cut example: 2 cuts, 1 gadget and a clearance of 0.35 give 6
// + 2 + 2 = 10.
int LevelReport::difficulty() const {
  if (mode == "pvp") return 2 * characters + bends + 2 * hazardsCrossing + 2 * gadgets;
  // Cut: more cuts and gadgets, and a narrower window to aim the hint into.
  int window = clearance >= 0.6f ? 0 : clearance >= 0.45f ? 1 : clearance >= 0.3f ? 2 : 3;
  return 3 * cuts + 2 * gadgets + window;
}

std::string LevelReport::text() const {
  std::ostringstream out;
  out << mode << " Level" << level << " (design " << design << "):";
  if (mode == "pvp") {
    out << " characters " << characters << ", bends " << bends << ", obstacles on straight ways "
        << straightTouch << ", moving hazards " << hazardsCrossing << "/" << hazards
        << " crossing, gadgets " << gadgets << ", clearance " << fixed2(clearance);
  } else {
    out << " cuts " << cuts << ", gadgets " << gadgets << ", straight swipes winning " << swipeWins
        << "/" << swipePositions;
    // Using the same swipe for every cut is a trial of its own only when there is more than one
    // cut.
    if (cuts > 1) out << " (all cuts so: " << swipeWinsAll << ")";
    out << ", moving hazards " << hazardsCrossing << "/" << hazards << " crossing, aim window "
        << fixed2(clearance);
  }
  out << ", difficulty " << difficulty() << ", naive attempts lost " << attacksLost << "/"
      << attacksTried << "\n";
  for (const std::string& p : problems) out << "  problem: " << p << "\n";
  for (const std::string& n : notes) out << "  note: " << n << "\n";
  return out.str();
}

std::string LevelReport::tableHeader(const std::string& mode) {
  if (mode == "pvp")
    return "| Level | Characters | Bends | Obstacles on straight ways | Moving hazards crossing "
           "| Gadgets | Clearance | Difficulty |\n|---|---|---|---|---|---|---|---|\n";
  return "| Level | Cuts | Gadgets | Straight swipes winning | Moving hazards crossing | Aim "
         "window "
         "| Difficulty |\n|---|---|---|---|---|---|---|\n";
}

// The cells must keep the order and number of the columns in tableHeader: eight for draw-path,
// seven for cut.
std::string LevelReport::tableRow() const {
  std::ostringstream out;
  if (mode == "pvp")
    out << "| " << level << " | " << characters << " | " << bends << " | " << straightTouch << " | "
        << hazardsCrossing << "/" << hazards << " | " << gadgets << " | " << fixed2(clearance)
        << " | " << difficulty() << " |\n";
  else
    out << "| " << level << " | " << cuts << " | " << gadgets << " | " << swipeWins << "/"
        << swipePositions << " | " << hazardsCrossing << "/" << hazards << " | "
        << fixed2(clearance) << " | " << difficulty() << " |\n";
  return out.str();
}

}  // namespace flushline::levelprove
