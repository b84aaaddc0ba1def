/*
 * Walks the reports once in level order, so a kind shown alone at level 5 clears a combination at
 * level 6 but not one at level 4.
 */
#include "tools/levelprove/gadget_order.h"

#include <set>
#include <string>

namespace flushline::levelprove {

void CheckGadgetOrder(std::vector<LevelReport>& reports) {
  std::set<std::string> alone;  // kinds an earlier level has shown on their own
  for (LevelReport& r : reports) {
    std::set<std::string> kinds(r.gadgetKinds.begin(), r.gadgetKinds.end());
    if (kinds.size() == 1) {
      alone.insert(*kinds.begin());
      continue;
    }
    // Combined kinds are not added to `alone`, so later combinations are reported too.
    for (const std::string& k : kinds)
      if (!alone.count(k))
        r.problem("the " + k + " comes combined with other gadgets before a level shows it alone");
  }
}

}  // namespace flushline::levelprove
