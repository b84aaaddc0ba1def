#pragma once
// The difficulty table's summary: the measures of a mode's levels averaged over each ten levels
// (1-10, 11-20, ...), with the least and the greatest difficulty of the ten.
#include <string>
#include <vector>

#include "tools/levelprove/level_report.h"

namespace flushline::levelprove {

/// The summary (markdown) of the reports of one mode, sorted by level; empty for no reports.
std::string DifficultyByTens(const std::vector<LevelReport>& reports);

}  // namespace flushline::levelprove
