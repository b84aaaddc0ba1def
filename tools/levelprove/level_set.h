#pragma once
// The prover's view of many levels at once: which levels a run proves, which are still waiting
// for their redesign (they keep only the basic rules), and the rules that compare levels of a
// mode: no two share a layout, and difficulty does not fall back over ten levels.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/levelprove/level_report.h"

namespace flushline::levelprove {

/// "7" or "3-20" as the numbers it names; empty (with `error` set) when it is neither.
std::vector<int> ParseRange(const std::string& text, std::string& error);

/// The pending list: lines "pvp 4 6-9" or "pve 12", "#" starts a comment. By mode.
std::map<std::string, std::set<int>> ParsePending(const std::string& text, std::string& error);

/// Two layouts are alike when they hold the same kinds of part, as many of each, and every
/// part has a partner of its kind within `tolerance` units.
bool LayoutsAlike(const std::vector<LayoutPart>& a, const std::vector<LayoutPart>& b,
                  float tolerance = 0.8f);

/// Adds the rules across the reports of one mode (sorted by level): a layout alike an earlier
/// level's, and a difficulty below that of the level ten before (every tenth level is a
/// planned breather and may fall back). Levels in `pending` are not compared with.
void CheckAcrossLevels(std::vector<LevelReport>& reports, const std::set<int>& pending);

/// Moves the problems of pending levels, other than their basic ones, to their notes.
void ExcusePending(std::vector<LevelReport>& reports, const std::set<int>& pending);

}  // namespace flushline::levelprove
