// The level checker on a small clean level and on broken copies of it.
#include "tools/levelcheck/level_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace flushline::levelcheck {
namespace {

using json = nlohmann::json;

// Design 8: a woman, her booth, a door with its switch, the monster "monster" with its area.
const char* kClean = R"({"name": "Level3", "children": [
 {"name": "originLev", "children": [{"name": "8"}]},
 {"name": "toilets", "children": [
   {"name": "womanToilet_1", "tag": "WomanToilet", "position": [3, 2, 0], "scale": 0.5,
    "components": [{"type": "SpriteRenderer"},
                   {"type": "BoxCollider2D", "size": [3.4, 5.6], "offset": [0, 2.86]}]},
   {"name": "manToilet_2", "tag": "ManToilet", "position": [-3, 2, 0],
    "components": [{"type": "SpriteRenderer"},
                   {"type": "BoxCollider2D", "size": [1.3, 1.6], "offset": [0, 0.85]}],
    "children": [{"name": "mark"}]}]},
 {"name": "zhangAis", "children": [
   {"name": "monster", "tag": "zhangAi", "position": [0, 5, 0],
    "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
   {"name": "Doors", "children": [{"name": "door_1", "tag": "zhangAi"}]}]},
 {"name": "switches", "children": [
   {"name": "switch_1", "tag": "switch",
    "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]}]},
 {"name": "enemyAreas", "children": [
   {"name": "monster", "tag": "EnemyAreaCollider",
    "components": [{"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true}]}]},
 {"name": "players", "scale": 0.5, "children": [
   {"name": "chara_1_woman", "tag": "DrawStartPoint", "position": [6, -8, 0],
    "components": [{"type": "Body2D"}, {"type": "SkeletonAnimation"}, {"type": "Character"},
                   {"type": "BoxCollider2D", "size": [4, 6], "offset": [0.24, 2.08]}]}]},
 {"name": "teachLines", "children": [
   {"name": "line", "components": [{"type": "LineRenderer",
     "positions": [[3, -4, 0], [3, 0, 0], [3, 2.8, 0]]}]}]}
]})";

// Finds a direct child by name and hands back a reference into the tree, so an assignment through
// it edits the level itself. If two children share a name, the first is taken.
json& child(json& n, const std::string& name) {
  for (json& c : n["children"])
    if (c["name"] == name) return c;
  // A misspelt name in a case stops the test here, rather than letting the edit miss its node and
  // the checker seem to overlook a problem.
  throw std::runtime_error("fixture has no " + name);
}

// The broken cases rest on this one: if the fixture had a problem of its own, a case could match
// that line and pass without its edit being noticed.
TEST(LevelCheck, TheCleanFixtureHasNoProblems) {
  auto problems = CheckLevel(kClean, 3);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
}

struct Broken {
  const char* what;
  std::function<void(json&)> breakIt;
  const char* expected;  // a part of the problem line
};

// A case passes when some problem line holds its expected text. Further lines are allowed, since
// one edit may upset several rules.
TEST(LevelCheck, CatchesBrokenLevels) {
  const Broken cases[] = {
      {"wrong file name", [](json& l) { l["name"] = "Level4"; }, "not Level3"},
      {"no design number", [](json& l) { child(l, "originLev")["children"] = json::array(); },
       "originLev"},
      {"design number not a number",
       [](json& l) { child(l, "originLev")["children"][0]["name"] = "8a"; }, "\"8a\""},
      {"design number out of range",
       [](json& l) { child(l, "originLev")["children"][0]["name"] = "86"; }, "\"86\""},
      {"no players", [](json& l) { child(l, "players")["name"] = "player"; }, "no \"players\""},
      {"character sex word",
       [](json& l) { child(l, "players")["children"][0]["name"] = "chara_1_girl"; },
       "chara_1_girl"},
      {"character tag", [](json& l) { child(l, "players")["children"][0].erase("tag"); },
       "DrawStartPoint"},
      {"character without Character",
       [](json& l) { child(l, "players")["children"][0]["components"].erase(2); },
       "has no Character"},
      {"five characters",
       [](json& l) {
         json& p = child(l, "players")["children"];
         for (int i = 0; i < 4; ++i) p.push_back(p[0]);
       },
       "5 characters"},
      {"toilet tag", [](json& l) { child(l, "toilets")["children"][0]["tag"] = "Toilet"; },
       "not ManToilet"},
      {"no toilet suits", [](json& l) { child(l, "toilets")["children"][0]["tag"] = "ManToilet"; },
       "cannot take every character"},
      {"bowl without its first child",
       [](json& l) { child(l, "toilets")["children"][1].erase("children"); }, "first child"},
      {"bowl tagged for the other sex",
       [](json& l) { child(l, "toilets")["children"][1]["tag"] = "WomanToilet"; },
       "bowl \"manToilet_2\" has tag"},
      {"switch opens no door",
       [](json& l) { child(l, "switches")["children"][0]["name"] = "switch_2"; }, "door_2"},
      {"switch name without number",
       [](json& l) { child(l, "switches")["children"][0]["name"] = "switch"; }, "word_<n>"},
      {"switch not a trigger",
       [](json& l) { child(l, "switches")["children"][0]["components"][0].erase("isTrigger"); },
       "trigger"},
      {"switch too deep",
       [](json& l) {
         json& s = child(l, "switches");
         // The group is built around a copy of switch_1 before it replaces the old entry, so the
         // switch ends up one level deeper: switches, group, switch_1.
         s["children"][0] = json{{"name", "group"}, {"children", {s["children"][0]}}};
       },
       "grandchild"},
      {"door named wrongly",
       [](json& l) { child(child(l, "zhangAis"), "Doors")["children"][0]["name"] = "door1"; },
       "door_<n>"},
      {"enemy area names no monster",
       [](json& l) { child(l, "enemyAreas")["children"][0]["name"] = "red"; }, "\"red\""},
      {"the monster the design number moves is missing",
       [](json& l) {
         // The area called monster goes too, so that no area is left naming a missing monster and
         // the need that comes from design number 8 remains.
         child(l, "enemyAreas")["children"] = json::array();
         // Entry 0 is the monster; Doors stays, because switch_1 still needs its door_1.
         child(l, "zhangAis")["children"].erase(0);
       },
       "needs a monster"},
      {"no hint lines", [](json& l) { child(l, "teachLines")["name"] = "teach"; },
       "no \"teachLines\""},
      {"hint line count",
       [](json& l) {
         json& t = child(l, "teachLines")["children"];
         t.push_back(t[0]);
       },
       "2 lines for 1 characters"},
      {"hint line off the character",
       [](json& l) {
         // The players node is scaled by 0.5, so the woman at (6, -8) stands at (3, -4), just
         // where the clean line starts. With x = 0 the line starts three units to her side.
         child(l, "teachLines")["children"][0]["components"][0]["positions"][0] = {0, -4, 0};
       },
       "does not start on a character"},
      {"hint line off the toilet",
       [](json& l) {
         // The woman's toilet stands at (3, 2) with scale 0.5, so its box is 2.8 high, centred at
         // y = 2 + 1.43, and reaches up to 4.83. The clean end at 2.8 lies inside it; 6 lies above
         // it.
         child(l, "teachLines")["children"][0]["components"][0]["positions"][2] = {3, 6, 0};
       },
       "does not end on a toilet"},
      {"hint line to the wrong toilet",
       [](json& l) {
         // This end does lie on a toilet: the man's box spans x from -3.65 to -2.35 and y from
         // 2.05 to 3.65. The place is right, but the line now leads a woman to a ManToilet.
         child(l, "teachLines")["children"][0]["components"][0]["positions"][2] = {-3, 2.8, 0};
       },
       "does not suit"},
      {"hint line with one point",
       [](json& l) {
         // The explicit json::array keeps the outer list, so this is a list of one point and not a
         // bare list of three numbers.
         child(l, "teachLines")["children"][0]["components"][0]["positions"] =
             json::array({{3, -4, 0}});
       },
       "two or more"},
      {"position not numbers",
       [](json& l) { child(l, "toilets")["children"][0]["position"] = "here"; },
       "not a list of numbers"},
  };
  for (const Broken& c : cases) {
    // Parsed anew for each case, so that one case's edit does not carry over into the next.
    json level = json::parse(kClean);
    c.breakIt(level);
    auto problems = CheckLevel(level.dump(), 3);
    bool found = false;
    for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
    // The list may be empty when nothing was found, so it is tested before its first line is
    // shown.
    EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "no problem" : problems[0]);
  }
}

TEST(LevelCheck, MalformedTextIsOneProblem) {
  // The empty text and the lone brace are not JSON. The other three parse but have the wrong
  // shape: a list, a number for children, and null. At least one problem line is asked of each,
  // and an exception leaving CheckLevel would fail the test as well.
  for (const char* text : {"", "{", "[1, 2]", "{\"name\": \"Level3\", \"children\": 5}", "null"}) {
    auto problems = CheckLevel(text, 3);
    EXPECT_FALSE(problems.empty()) << text;
  }
}

}  // namespace
}  // namespace flushline::levelcheck
