#pragma once
// The rule that a player meets every gadget and hazard on its own first: in a mode's levels, a
// kind (a door, a monster, a car, a trapdoor...) may share a level with another kind only after
// an earlier level has shown it alone.
#include <vector>

#include "tools/levelprove/level_report.h"

namespace flushline::levelprove {

/// Adds a problem to every level (of one mode, sorted by level) that combines a gadget kind
/// with others before an earlier level has shown that kind alone. Levels whose kinds are not
/// known (an empty `gadgetKinds` with gadgets counted) are neither checked nor introduce any.
void CheckGadgetOrder(std::vector<LevelReport>& reports);

}  // namespace flushline::levelprove
