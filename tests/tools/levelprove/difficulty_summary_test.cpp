// The difficulty table's summary by tens of levels.
#include "tools/levelprove/difficulty_summary.h"

#include <gtest/gtest.h>

namespace flushline::levelprove {
namespace {

TEST(DifficultyByTens, AveragesEachTenAndGivesItsLeastAndGreatestDifficulty) {
  std::vector<LevelReport> reports;
  for (int level = 1; level <= 12; ++level) {
    LevelReport r;
    r.mode = "pvp";
    r.level = level;
    r.characters = level <= 10 ? 1 + level % 2 : 3;  // 1, 2, 1, 2, ... then 3, 3
    r.bends = level;
    r.clearance = 0.25f;
    reports.push_back(r);
  }
  std::string table = DifficultyByTens(reports);
  // 1-10: characters 1.5 on average, bends 5.5; difficulty 2 x characters + bends, least at
  // level 2 (2 x 1 + 2 = 4), greatest at level 9 (2 x 2 + 9 = 13).
  EXPECT_NE(table.find("| 1-10 | 1.5 | 5.5 | 0.0 | 0.0 | 0.0 | 0.25 | 8.5 (4-13) |"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("| 11-12 | 3.0 | 11.5 | 0.0 | 0.0 | 0.0 | 0.25 | 17.5 (17-18) |"),
            std::string::npos)
      << table;
  EXPECT_EQ(DifficultyByTens({}), "");
}

}  // namespace
}  // namespace flushline::levelprove
