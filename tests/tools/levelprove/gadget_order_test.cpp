// The rule that every gadget kind is shown alone before it shares a level with another.
#include "tools/levelprove/gadget_order.h"

#include <gtest/gtest.h>

namespace flushline::levelprove {
namespace {

// Numbers the levels from 1 in the order given. Only an earlier level can introduce a kind, so
// that order is part of each case.
std::vector<LevelReport> levels(const std::vector<std::vector<std::string>>& kinds) {
  std::vector<LevelReport> out;
  for (size_t i = 0; i < kinds.size(); ++i) {
    LevelReport r;
    r.level = int(i + 1);
    r.gadgetKinds = kinds[i];
    // Repeats are counted here: two monsters make two gadgets of one kind, which the rule still
    // takes as alone.
    r.gadgets = int(kinds[i].size());
    out.push_back(r);
  }
  return out;
}

// In the second case level 2 joins the door, shown by level 1, with the monster, not yet shown, so
// only the monster is told. Level 3 shows it alone, which leaves level 4 free.
TEST(GadgetOrder, AKindMayBeCombinedOnlyAfterALevelShowedItAlone) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> kinds;
    std::vector<std::vector<std::string>> problemsOf;  // the kinds each level is told of
  } cases[] = {
      {"each alone, then together",
       {{}, {"door"}, {"monster"}, {"door", "monster"}},
       {{}, {}, {}, {}}},
      {"the monster combined before it is alone",
       {{"door"}, {"door", "monster"}, {"monster"}, {"door", "monster"}},
       {{}, {"monster"}, {}, {}}},
      {"both new at once", {{"car", "bee"}, {"car"}}, {{"car", "bee"}, {}}},
      {"a kind twice in one level is still alone",
       {{"monster", "monster"}, {"monster", "door"}},
       {{}, {"door"}}},
      {"an introduction counts only for later levels",
       {{"door", "car"}, {"car"}, {"door"}},
       {{"car", "door"}, {}, {}}},
  };
  for (const Case& c : cases) {
    std::vector<LevelReport> reports = levels(c.kinds);
    CheckGadgetOrder(reports);
    for (size_t i = 0; i < reports.size(); ++i) {
      // The count rules out extra problem lines; the loop below then checks that each expected
      // kind has its own.
      EXPECT_EQ(reports[i].problems.size(), c.problemsOf[i].size())
          << c.what << ", level " << i + 1;
      for (const std::string& kind : c.problemsOf[i]) {
        bool told = false;
        // A find result of 0 means the problem line must begin with these words, not merely
        // contain them.
        for (const std::string& p : reports[i].problems)
          told = told || p.find("the " + kind + " comes combined") == 0;
        EXPECT_TRUE(told) << c.what << ", level " << i + 1 << ": " << kind;
      }
    }
  }
}

}  // namespace
}  // namespace flushline::levelprove
