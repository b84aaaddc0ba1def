// Cut levels with parts missing or malformed: the game logs what it cannot find and plays on
// (or ends the attempt) without crashing.
#include <functional>

#include "cut_fixture.h"

namespace flushline::cuttest {
namespace {

// Drops the component of `type` from the node at `path` of the level.
void dropComponent(Json& level, const std::string& path, const std::string& type) {
  Json& comps = (*at(level, path))["components"];
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i]["type"] == type) {
      comps.erase(i);
      return;
    }
}

struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  bool logs;  // a lookup that misses says so
};

class BrokenLevel : public CutGame, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevel, LogsAndNeverCrashes) {
  const BrokenCase& c = GetParam();
  Json level = fixture("hanging_stone");
  c.breakIt(level);
  play(level);
  pastPressLock();
  cutTheStone();
  stepUntil([this] { return resultShown(); }, 1200);
  if (c.logs) {
    EXPECT_FALSE(errors.empty()) << c.what;
  }
  // The game is still whole: the menu comes back from wherever the attempt stands.
  gameUI()->BtnBack();
  step(3);
  EXPECT_TRUE(ui->mainUI->node()->activeSelf()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(
        BrokenCase{"no character", [](Json& l) { (*at(l, "players"))["children"] = Json::array(); },
                   true},
        BrokenCase{"a character without its component",
                   [](Json& l) { dropComponent(l, "players/character", "Character"); }, true},
        BrokenCase{"no toilet", [](Json& l) { (*at(l, "toilets"))["children"] = Json::array(); },
                   true},
        BrokenCase{"a cut-objects node without CutSprite",
                   [](Json& l) { dropComponent(l, "GameObjects/stones/cutObjects", "CutSprite"); },
                   true},
        BrokenCase{"CutSprite naming no object",
                   [](Json& l) {
                     (*at(l, "GameObjects/stones/cutObjects"))["components"][0].erase("cutObject");
                   },
                   true},
        BrokenCase{"an object to cut without a collider",
                   [](Json& l) {
                     dropComponent(l, "GameObjects/stones/cutObjects/stone", "BoxCollider2D");
                   },
                   true},
        BrokenCase{
            "an object to cut without a body",
            [](Json& l) { dropComponent(l, "GameObjects/stones/cutObjects/stone", "Body2D"); },
            false},
        BrokenCase{"no hint lines",
                   [](Json& l) {
                     Json& kids = l["children"];
                     for (size_t i = 0; i < kids.size(); ++i)
                       if (kids[i]["name"] == "teachLines") kids.erase(i);
                   },
                   false}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

}  // namespace
}  // namespace flushline::cuttest
