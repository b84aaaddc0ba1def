/*
 * Runs DataManager against a real settings store in a temporary folder and checks both the values
 * it holds in memory and what it leaves in the store. Tests seed and inspect the store through
 * prefs(), while fresh() builds a manager whose InitGameData reads it, so stored values must be
 * seeded before fresh() is called. The store is the process-wide current one, opened before each
 * test and closed after it. Skin and toilet catalogues come from the shipped content folder.
 */
#include "game/data/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/stored_settings.h"
#include "game/shell/const.h"
#include "tests/support/case_name.h"

namespace flushline {
namespace {

namespace fs = std::filesystem;

class PlayerData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name in the folder name keep test processes running at the same time
    // out of each other's stores.
    dir = fs::temp_directory_path() /
          fl::test::folderSafe("flushline-data-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown can leave a folder of the same name, and its settings would
    // then pass for stored values here.
    fs::remove_all(dir);
    fl::StoredSettings::open(dir.string());
    fl::Resources::setRoot(std::string(FLUSHLINE_SOURCE_DIR) + "/content/resources");
  }
  // The store is closed before its folder goes, so no open store is left pointing at deleted
  // files.
  void TearDown() override {
    fl::StoredSettings::closeCurrent();
    fs::remove_all(dir);
  }
  // Loads another manager from the current store, as a restarted game would. Earlier managers are
  // not destroyed and keep their own fields, so a test can compare old memory with a new load.
  DataManager* fresh() {
    auto* dm = fl::Node::create("Root")->addComponent<DataManager>();
    dm->InitGameData();
    return dm;
  }
  fl::StoredSettings& prefs() { return fl::StoredSettings::current(); }
  fs::path dir;
  fl::World world;
};

// The owned lists hold their defaults in memory while their keys stay absent from the store, so
// reading defaults must not write them.
TEST_F(PlayerData, FirstRunDefaultsStayInMemoryOnly) {
  DataManager* dm = fresh();
  EXPECT_EQ(dm->CurPvPLev(), 1);
  EXPECT_EQ(dm->CurPvELev(), 1);
  EXPECT_EQ(dm->UseSkinMan(), 1);
  EXPECT_EQ(dm->UseSkinWoman(), 2);
  EXPECT_EQ(dm->UsePveToilet(), 1);
  EXPECT_EQ(dm->OwnGoldCoins(), 0);
  EXPECT_EQ(dm->HasSignDays(), 0);
  EXPECT_EQ(dm->LastSignTime(), "");
  EXPECT_EQ(dm->SkinProgress(), 0.0f);
  EXPECT_EQ(dm->ownSkins, (std::vector<int>{1, 2}));
  EXPECT_EQ(dm->ownToilets, (std::vector<int>{1}));
  EXPECT_FALSE(prefs().hasKey(Const::ownSkins));
  EXPECT_FALSE(prefs().hasKey(Const::ownToilets));
  EXPECT_EQ(dm->skinDatas.size(), 7u);
  EXPECT_EQ(dm->toiletDatas.size(), 6u);
}

// Loading treats a level past the end differently from the setter: a stored 90 becomes 35 and is
// written back, whereas setting 36 wraps to 1.
TEST_F(PlayerData, StoredZerosReadAsFirstRunValuesAndALevelBeyondTheLastAsTheLast) {
  prefs().setInt("curPvPLev", 0);
  prefs().setInt("useSkinWoman", 0);
  prefs().setInt("curPvELev", 90);
  prefs().setInt("ownGoldCoins", 250);
  DataManager* dm = fresh();
  EXPECT_EQ(dm->CurPvPLev(), 1);
  EXPECT_EQ(dm->UseSkinWoman(), 2);
  EXPECT_EQ(dm->CurPvELev(), 35) << "a damaged store plays the last level, not none";
  EXPECT_EQ(prefs().getInt("curPvELev", 0), 35);
  EXPECT_EQ(dm->OwnGoldCoins(), 250);
}

// A watched skip video: the next level of the mode (draw-path adds skin progress), stored;
// skipping the last level wraps to 1 and moves on to the other mode unless it is hidden.
TEST_F(PlayerData, SkippingALevelAdvancesItsModeAndAfterTheLastMovesToTheOther) {
  struct Case {
    GameMode mode;
    int level;
    bool otherShown;
    int levelAfter;
    float progressAfter;
    GameMode modeAfter;
  } cases[] = {
      {GameMode::pvp, 4, true, 5, 0.7f, GameMode::pvp},
      {GameMode::pvp, Const::MaxPvPLevel, true, 1, 0.7f, GameMode::pve},
      {GameMode::pvp, Const::MaxPvPLevel, false, 1, 0.7f, GameMode::pvp},
      {GameMode::pve, 4, true, 5, 0.5f, GameMode::pve},
      {GameMode::pve, Const::MaxPvELevel, true, 1, 0.5f, GameMode::pvp},
      {GameMode::pve, Const::MaxPvELevel, false, 1, 0.5f, GameMode::pve},
  };
  for (const Case& c : cases) {
    bool pvp = c.mode == GameMode::pvp;
    // Both values are seeded again for every row, because the row before has changed them: a
    // draw-path skip leaves the progress at 0.5 + 0.2 = 0.7.
    prefs().setInt(pvp ? Const::curPvPLev : Const::curPvELev, c.level);
    prefs().setFloat(Const::skinProgress, 0.5f);
    DataManager* dm = fresh();
    EXPECT_EQ(dm->SkipLevel(c.mode, c.otherShown), c.modeAfter) << c.level;
    EXPECT_EQ(pvp ? dm->CurPvPLev() : dm->CurPvELev(), c.levelAfter) << c.level;
    EXPECT_EQ(prefs().getInt(pvp ? Const::curPvPLev : Const::curPvELev, 0), c.levelAfter);
    EXPECT_FLOAT_EQ(prefs().getFloat(Const::skinProgress, 0), c.progressAfter) << c.level;
    fl::Node::destroy(dm->node());
  }
}

TEST_F(PlayerData, AccessorsClampAndWriteThrough) {
  DataManager* dm = fresh();
  struct Case {
    // Setter and getter share one overloaded name, so the types of these two members decide which
    // overload each &DataManager:: entry picks.
    void (DataManager::*set)(int);
    int (DataManager::*get)() const;
    const char* key;
    int in, out;
  };
  const Case cases[] = {
      {&DataManager::CurPvPLev, &DataManager::CurPvPLev, "curPvPLev", 86, 1},
      {&DataManager::CurPvPLev, &DataManager::CurPvPLev, "curPvPLev", 85, 85},
      {&DataManager::CurPvELev, &DataManager::CurPvELev, "curPvELev", 36, 1},
      {&DataManager::CurPvELev, &DataManager::CurPvELev, "curPvELev", 35, 35},
      {&DataManager::OwnGoldCoins, &DataManager::OwnGoldCoins, "ownGoldCoins", -40, 0},
      {&DataManager::OwnGoldCoins, &DataManager::OwnGoldCoins, "ownGoldCoins", 120, 120},
      {&DataManager::HasSignDays, &DataManager::HasSignDays, "hasSignDays", 3, 3},
      {&DataManager::UseSkinMan, &DataManager::UseSkinMan, "useSkinMan", 5, 5},
      {&DataManager::UsePveToilet, &DataManager::UsePveToilet, "usePveToilet", 4, 4},
  };
  for (const auto& c : cases) {
    (dm->*c.set)(c.in);
    EXPECT_EQ((dm->*c.get)(), c.out) << c.key << " " << c.in;
    // The fallback -999 is no row's expected value, so a key that was never written fails instead
    // of passing for a stored 0.
    EXPECT_EQ(prefs().getInt(c.key, -999), c.out) << c.key << " " << c.in;
  }
  dm->LastSignTime("2026/12/22");
  EXPECT_EQ(prefs().getString("lastSignTime"), "2026/12/22");
}

// The sum must not be formed in a plain int: INT32_MAX - 50 + 100 would overflow, and is expected
// to stop at INT32_MAX. At the other end 100 - 300 gives 0, not -200.
TEST_F(PlayerData, AddedCoinsSaturateAtBothEnds) {
  DataManager* dm = fresh();
  const struct {
    int start, delta, out;
  } cases[] = {
      {INT32_MAX - 50, 100, INT32_MAX},
      {INT32_MAX, INT32_MAX, INT32_MAX},
      {100, -30, 70},
      {100, -300, 0},
      {0, INT32_MIN, 0},
      {5, 0, 5},
  };
  for (const auto& c : cases) {
    dm->OwnGoldCoins(c.start);
    dm->AddGoldCoins(c.delta);
    EXPECT_EQ(dm->OwnGoldCoins(), c.out) << c.start << " + " << c.delta;
    EXPECT_EQ(prefs().getInt("ownGoldCoins", -1), c.out) << c.start << " + " << c.delta;
  }
}

TEST_F(PlayerData, SkinProgressCapsAtOneAndAddsExactlyInFloats) {
  DataManager* dm = fresh();
  dm->SkinProgress(1.2f);
  EXPECT_EQ(prefs().getFloat("skinProgress"), 1.0f);
  dm->SkinProgress(0);
  // EXPECT_EQ allows no tolerance, so five float additions of 0.2f must reach 1.0f or pass it and
  // be capped; a sum just short of 1 would fail.
  for (int i = 0; i < 5; ++i) dm->SkinProgress(dm->SkinProgress() + 0.2f);
  EXPECT_EQ(dm->SkinProgress(), 1.0f);
  EXPECT_EQ(prefs().getFloat("skinProgress"), 1.0f);
  dm->SkinProgress(-0.5f);
  EXPECT_EQ(prefs().getFloat("skinProgress"), -0.5f) << "no lower bound";
}

TEST_F(PlayerData, OwnedListsWriteTheWholeListOnlyWhenTheyChange) {
  DataManager* dm = fresh();
  dm->AddOwnSkins(4);
  EXPECT_EQ(prefs().getString("ownSkins"), "1_2_4") << "first purchase writes the defaults too";
  dm->AddOwnToilets(3);
  EXPECT_EQ(prefs().getString("ownToilets"), "1_3");
  // The sentinel is planted behind the manager's back. The manager works from its list in memory,
  // so any write would replace the sentinel with real ids and show up.
  prefs().setString("ownSkins", "sentinel");
  dm->AddOwnSkins(2);
  EXPECT_EQ(prefs().getString("ownSkins"), "sentinel") << "an owned id writes nothing";
  for (int id : {3, 5, 6, 7}) dm->AddOwnSkins(id);
  EXPECT_EQ(dm->ownSkins.size(), 7u);
  // Adding 3, 5, 6 and 7 to 1, 2 and 4 has rewritten the key, so the sentinel is planted again
  // before the eighth id is tried.
  prefs().setString("ownSkins", "sentinel");
  dm->AddOwnSkins(8);
  EXPECT_EQ(prefs().getString("ownSkins"), "sentinel") << "seven owned: nothing more";
}

// Pieces are split at underscores: "1__x_4_" loses its empty pieces and the x and gives 1 and 4.
// Duplicates are kept, and "_" gives an empty list, not the first-run one.
TEST_F(PlayerData, StoredListsLoadUpToTheLimitAndSkipBadPieces) {
  struct Case {
    const char* skins;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"1_2_3_4_5_6_7_8", {1, 2, 3, 4, 5, 6, 7}},
      {"3_3", {3, 3}},
      {"1__x_4_", {1, 4}},
      {"_", {}},
  };
  auto old = fl::log::setSink([](fl::LogLevel, std::string_view) {});
  for (const auto& c : cases) {
    prefs().setString("ownSkins", c.skins);
    prefs().setString("ownToilets", c.skins);
    DataManager* dm = fresh();
    EXPECT_EQ(dm->ownSkins, c.expected) << c.skins;
    // The same text is stored for both lists, but toilets stop at six, so the eight-id row gives 1
    // to 7 for skins and 1 to 6 for toilets.
    std::vector<int> toilets(c.expected.begin(),
                             c.expected.begin() + std::min<size_t>(6, c.expected.size()));
    EXPECT_EQ(dm->ownToilets, toilets) << c.skins;
  }
  fl::log::setSink(old);
}

// ClearData resets the store and leaves the live manager alone, so the coins read 500 in memory
// and 0 in the store. Only a newly loaded manager shows the reset.
TEST_F(PlayerData, ClearDataWritesFirstRunValuesOnly) {
  DataManager* dm = fresh();
  dm->OwnGoldCoins(500);
  dm->AddOwnSkins(5);
  dm->ClearData();
  EXPECT_EQ(dm->OwnGoldCoins(), 500) << "fields keep their values";
  EXPECT_EQ(prefs().getInt("ownGoldCoins", -1), 0);
  EXPECT_EQ(prefs().getString("ownSkins", "x"), "");
  EXPECT_EQ(prefs().getInt("useSkinWoman"), 2);
  EXPECT_EQ(fresh()->ownSkins, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace flushline
