#pragma once
// What the prover finds out about one level: its measures of difficulty, how many naive
// attempts it tried and how many of them lost, and the rules the level breaks.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace flushline::levelprove {

/// One element of a level's layout, for telling levels apart: its kind and where it stands.
struct LayoutPart {
  std::string kind;
  fl::Vec2 at;
};

struct LevelReport {
  std::string mode;  // "pvp" (draw-path) or "pve" (cut)
  int level = 0;     // the file number
  int design = 0;    // the design number under "originLev"

  // Both modes.
  int gadgets = 0;                       // kinds of gadget and hazard the level uses
  std::vector<std::string> gadgetKinds;  // their names ("door", "monster", ...)
  float clearance = 0;    // draw-path: least gap between the hint's walks and an obstacle;
                          // cut: the largest shift of the hint swipes that still wins
  int attacksTried = 0;   // naive attempts played
  int attacksLost = 0;    // of them, those that lost
  bool hintWins = false;  // the hint, as drawn, wins

  // Draw-path.
  int characters = 0;
  int bends = 0;            // corners of the hint lines, all characters together
  int straightTouch = 0;    // obstacles that a straight walk to a suitable toilet would touch
  int hazards = 0;          // moving hazards (monsters, cars, bees; cut: blocks, swings)
  int hazardsCrossing = 0;  // of them, those that cross a path (cut: the character) moving
  int straightWins = 0;     // straight attacks that won
  int bendWins = 0;         // one-bend attacks that won

  // Cut.
  int cuts = 0;            // cuts the level gives
  int swipeWins = 0;       // full-width swipes (one cut, the rest in the air) that won
  int swipeWinsAll = 0;    // the same swipe for every cut, that won (multi-cut levels)
  int swipePositions = 0;  // swipe positions tried

  std::vector<LayoutPart> layout;
  std::vector<std::string> problems;  // rules the level breaks
  std::vector<std::string> basics;    // of the rules broken, those every level must keep,
                                      // even one still waiting for its redesign
  std::vector<std::string> notes;     // what else is worth knowing

  /// A broken rule, told once however often it is found.
  void problem(std::string text) {
    for (const std::string& p : problems)
      if (p == text) return;
    problems.push_back(std::move(text));
  }
  /// A broken rule that no level is excused from (the hint wins, air swipes lose).
  void basic(std::string text) {
    basics.push_back(text);
    problems.push_back(std::move(text));
  }
  /// One number that grows with the measures, for the rule that difficulty keeps rising.
  int difficulty() const;
  /// The report as one text line of measures, then a line per problem and note.
  std::string text() const;
  /// A row of the difficulty table (markdown), and its header.
  std::string tableRow() const;
  static std::string tableHeader(const std::string& mode);
};

}  // namespace flushline::levelprove
