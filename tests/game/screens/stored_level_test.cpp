// A stored level number out of range (a damaged store) is clamped into the mode's levels with an
// error line, so the player plays a real level; a level in range is played as stored.
#include "engine/core/log.h"
#include "game/shell/const.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

// One row: cut picks the mode, with its settings key and menu button; stored is what the damaged
// or good store holds; played is the level expected to run; logged says whether an error line is
// due.
struct StoredCase {
  const char* name;
  bool cut;
  int stored, played;
  bool logged;
};

// Adds the table's rows to the DrawPath fixture, so each row runs as its own test with its own
// set-up.
class StoredLevel : public DrawPath, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLevel, IsPlayedWithinTheModesLevels) {
  const StoredCase& c = GetParam();
  std::vector<std::string> errors;
  fl::log::Sink previous = fl::log::setSink([&](fl::LogLevel level, std::string_view line) {
    if (level == fl::LogLevel::Error) errors.emplace_back(line);
  });
  const char* key = c.cut ? Const::curPvELev : Const::curPvPLev;
  // Stored before boot, so the game meets the bad number the way it would at a real start.
  fl::StoredSettings::current().setInt(key, c.stored);
  ASSERT_TRUE(BootedGame::boot());
  if (c.cut)
    ui->mainUI->btnStartGamePvE();
  else
    ui->mainUI->btnStartGamePvP();
  step();
  fl::log::setSink(std::move(previous));
  ASSERT_TRUE(gameUI()->levObj) << "no level was loaded";
  EXPECT_EQ(gameUI()->curLev, c.played);
  EXPECT_EQ(gameUI()->originLev, c.played) << "the level object of that number";
  // The corrected number is written back as well as played, so the next start finds a valid level.
  EXPECT_EQ(fl::StoredSettings::current().getInt(key, 0), c.played) << "the store is mended";
  // One and the same error line has to name both the settings key and the number found, such as
  // 36. Two lines with one part each do not count.
  bool logged = std::any_of(errors.begin(), errors.end(), [&](const std::string& l) {
    return l.find(key) != std::string::npos &&
           l.find(std::to_string(c.stored)) != std::string::npos;
  });
  // Compared in both directions: a number in range must not be logged, so good stores stay quiet.
  EXPECT_EQ(logged, c.logged);
}

// The cut mode has levels 1 to 35 and the draw mode 1 to 85. A number above goes to the last
// level, so 36 and 90 both become 35; a negative one goes to 1. The row's name becomes part of the
// test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, StoredLevel,
                         ::testing::Values(StoredCase{"CutLast", true, 35, 35, false},
                                           StoredCase{"CutOneBeyond", true, 36, 35, true},
                                           StoredCase{"CutFarBeyond", true, 90, 35, true},
                                           StoredCase{"CutNegative", true, -4, 1, true},
                                           StoredCase{"DrawLast", false, 85, 85, false},
                                           StoredCase{"DrawBeyond", false, 86, 85, true},
                                           StoredCase{"DrawNegative", false, -1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flushline
