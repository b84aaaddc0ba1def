// The prover's rules across levels: which levels a run names, the pending list, when two
// layouts count as alike, and the rule that difficulty keeps rising over ten levels.
#include "tools/levelprove/level_set.h"

#include <gtest/gtest.h>

namespace flushline::levelprove {
namespace {

TEST(LevelRange, NamesANumberOrAClosedRange) {
  struct Case {
    const char* text;
    std::vector<int> levels;
  } cases[] = {
      {"7", {7}}, {"3-5", {3, 4, 5}}, {"9-9", {9}}, {"5-3", {}}, {"0", {}},
      {"-4", {}}, {"2-", {}},         {"a-3", {}},  {"", {}},    {"1-2-3", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ParseRange(c.text, error), c.levels) << c.text;
    EXPECT_EQ(error.empty(), !c.levels.empty()) << c.text;
  }
}

TEST(PendingList, ReadsModesNumbersAndRangesAndSkipsComments) {
  std::string error;
  auto pending = ParsePending("# waiting\npvp 4 6-8  # the door levels\n\npve 12\npvp 30\n", error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(pending["pvp"], (std::set<int>{4, 6, 7, 8, 30}));
  EXPECT_EQ(pending["pve"], (std::set<int>{12}));
}

TEST(PendingList, RefusesAnUnknownModeOrABadNumberWithItsLine) {
  for (const char* text : {"pvp 3\ncut 4\n", "pvp 3\npve 4 x\n"}) {
    std::string error;
    EXPECT_TRUE(ParsePending(text, error).empty()) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

std::vector<LayoutPart> sample() {
  return {
      {"man", {-3, -5}}, {"ManToilet", {3, 2}}, {"obstacle 9", {0, 0}}, {"obstacle 9", {2, -2}}};
}

TEST(Layouts, AreAlikeWhenEveryPartHasAPartnerOfItsKindNearby) {
  auto moved = sample();
  moved[0].at = {-2.5f, -5.3f};
  std::swap(moved[2], moved[3]);  // the order of parts does not matter
  EXPECT_TRUE(LayoutsAlike(sample(), moved));

  auto far = sample();
  far[3].at = {2, 0};
  EXPECT_FALSE(LayoutsAlike(sample(), far)) << "a wall moved two units";
  auto otherKind = sample();
  otherKind[0].kind = "woman";
  EXPECT_FALSE(LayoutsAlike(sample(), otherKind));
  auto more = sample();
  more.push_back({"obstacle 9", {4, 4}});
  EXPECT_FALSE(LayoutsAlike(sample(), more));
  // Two walls of a kind close to one wall of the other level: each needs its own partner.
  auto crowded = sample();
  crowded[3].at = {0.3f, 0.1f};
  EXPECT_FALSE(LayoutsAlike(sample(), crowded));
}

LevelReport drawPathLevel(int level, int characters) {
  LevelReport r;
  r.mode = "pvp";
  r.level = level;
  r.characters = characters;
  // Layouts far apart, so only the difficulty rule speaks.
  r.layout = {{"man", {float(level), 0}}};
  return r;
}

TEST(AcrossLevels, DifficultyMayNotFallBelowTheLevelTenBeforeSaveAtABreather) {
  std::vector<LevelReport> reports;
  for (int n = 1; n <= 21; ++n) reports.push_back(drawPathLevel(n, 2));
  reports[14].characters = 1;  // level 15 is easier than level 5
  reports[19].characters = 1;  // level 20, a breather, is easier than level 10
  reports[20].characters = 1;  // level 21 is easier than level 11
  CheckAcrossLevels(reports, {11});
  for (const LevelReport& r : reports)
    EXPECT_EQ(r.problems.size(), r.level == 15 ? 1u : 0u)
        << "level " << r.level << (r.problems.empty() ? "" : ": " + r.problems[0]);
}

TEST(AcrossLevels, ALayoutAlikeAnEarlierOneIsToldOnTheLaterLevel) {
  std::vector<LevelReport> reports{drawPathLevel(1, 1), drawPathLevel(2, 1), drawPathLevel(3, 1)};
  reports[2].layout = reports[0].layout;
  CheckAcrossLevels(reports, {});
  EXPECT_TRUE(reports[0].problems.empty());
  ASSERT_EQ(reports[2].problems.size(), 1u);
  EXPECT_NE(reports[2].problems[0].find("level 1"), std::string::npos);
}

TEST(PendingLevels, KeepOnlyTheirBasicProblems) {
  LevelReport r = drawPathLevel(4, 1);
  r.problem("a straight line to each toilet wins");
  r.basic("the hint loses");
  r.problem("a straight line to each toilet wins");  // told once
  LevelReport other = r;
  other.level = 5;
  std::vector<LevelReport> reports{r, other};
  ExcusePending(reports, {4});
  EXPECT_EQ(reports[0].problems, std::vector<std::string>{"the hint loses"});
  EXPECT_EQ(reports[0].notes.size(), 1u);
  EXPECT_EQ(reports[1].problems.size(), 2u) << "a level not pending keeps them all";
}

}  // namespace
}  // namespace flushline::levelprove
