// The kit's test scene played by the built game: it shows the more-games widget under its own
// node, and its button reloads the first scene once the frame of the click has run.
#include "game/shell/test_scene.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

// A falling body shows the scene's age: it starts at y = 5 and falls from the first step on.
const char* kScene = R"({"nodes": [
  {"name": "LmUtilsPar", "children": [{"name": "LmUtils", "components": [
    {"type": "LmUtils", "moreGamesWidgetPrefabs": "kit/MoreGamesWidget"}]}]},
  {"name": "Faller", "position": [0, 5, 0], "components": [{"type": "Body2D"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "TestScene", "components": [{"type": "RectTransform"}, {"type": "TestScene"}],
     "children": [{"name": "Btn", "components": [
       {"type": "RectTransform"}, {"type": "Image"},
       {"type": "Button", "onClick": "onBtnClickListener"}]}]}]}]})";

// Each play() runs the game on kScene in a temporary folder. Scripted events dump the node tree at
// chosen frames into files there, which read() loads once the run has ended.
class TestSceneRun : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return (folder.path() / name).string(); }
  GameDump play(const std::string& events, const std::string& options) {
    std::ofstream(file("scene.json")) << kScene;
    return fl::test::playGame(folder.path(), events,
                              "--scene " + file("scene.json") + " " + options);
  }
  // Parsing runs with exceptions off, so a dump that is missing or malformed yields a discarded
  // document rather than a throw. The tests check valid() before they use one.
  static GameDump read(const std::string& path) {
    GameDump d;
    std::ifstream in(path);
    d.doc = nlohmann::json::parse(in, nullptr, false);
    return d;
  }
  // A dump without the body gives -1000, far below any height reached in these short runs.
  static float fallerY(const GameDump& d) {
    const nlohmann::json* n = d.node("Faller");
    return n ? (*n)["localPosition"][1].get<float>() : -1000;
  }
  fl::test::TempFolder folder{"flushline-test-scene"};
};

TEST_F(TestSceneRun, ButtonReloadsTheFirstSceneAfterTheFrameOfTheClick) {
  // The press and the second dump share frame 21. That dump must already show the new scene, with
  // its body not yet moved from y = 5, and the dump of frame 22 shows it after its first step.
  std::string events = R"({"frame": 20, "dump": ")" + file("before.json") + R"("},
      {"frame": 21, "press": "onBtnClickListener"},
      {"frame": 21, "dump": ")" +
                       file("reloaded.json") + R"("},
      {"frame": 22, "dump": ")" +
                       file("next.json") + R"("},
      {"frame": 23, "quit": true})";
  GameDump end = play(events, "--kit on");
  ASSERT_TRUE(end.valid()) << end.output;
  GameDump before = read(file("before.json")), reloaded = read(file("reloaded.json")),
           next = read(file("next.json"));
  ASSERT_TRUE(before.valid() && reloaded.valid() && next.valid()) << end.output;
  EXPECT_LT(fallerY(before), 4.9f) << "twenty frames of falling";
  EXPECT_FLOAT_EQ(fallerY(reloaded), 5) << "a fresh scene, loaded after the click's frame ran";
  EXPECT_LT(fallerY(next), 5) << "the new scene runs on";
  // One step of a fresh fall stays above twenty frames of the old one. Had the old scene gone on,
  // the body would be lower than before.
  EXPECT_GT(fallerY(next), fallerY(before));
  // The frame counter belongs to the run, not to the scene, so the reload does not set it back.
  EXPECT_EQ(reloaded.doc["frame"], 21);
}

TEST_F(TestSceneRun, ShowsTheMoreGamesWidgetUnderItsOwnNodeEachTimeItLoads) {
  // The first dump shows the widget from the initial load. The one returned at frame 8 comes after
  // the reload, so the same checks cover both loads.
  std::string events = R"({"frame": 5, "dump": ")" + file("first.json") + R"("},
      {"frame": 6, "press": "onBtnClickListener"},
      {"frame": 8, "quit": true})";
  GameDump end = play(events, "--kit on");
  ASSERT_TRUE(end.valid()) << end.output;
  const std::string widget = "Canvas/TestScene/MoreGamesWidget(Clone)";
  for (const GameDump& d : {read(file("first.json")), end}) {
    ASSERT_TRUE(d.valid());
    const nlohmann::json* n = d.node(widget);
    ASSERT_NE(n, nullptr) << end.output;
    EXPECT_TRUE(d.shown(widget));
    EXPECT_FLOAT_EQ((*n)["localScale"][0].get<float>(), 0.8f);
    // Left 0 and top 400 from the edges of the 100-unit square parent, for a 200-unit widget
    // scaled to 160.
    EXPECT_FLOAT_EQ((*n)["localPosition"][0].get<float>(), -50 + 80);
    // The position is that of the widget's centre. The parent's top edge is at 50, 400 down is
    // -350, and half of 160 more gives -430. In the same way x is -50 + 80 = 30.
    EXPECT_FLOAT_EQ((*n)["localPosition"][1].get<float>(), 50 - 400 - 80);
    int widgets = 0;
    for (auto& node : d.doc["nodes"]) widgets += node["name"] == "MoreGamesWidget(Clone)";
    EXPECT_EQ(widgets, 1) << "the reload replaced the scene and its widget";
  }
}

// Without the app's loader (a test world) the button only logs.
TEST(TestSceneButton, WithoutAFirstSceneLoaderItLogsAndLoadsNothing) {
  fl::World world;
  std::vector<std::string> errors;
  auto previous = fl::log::setSink([&](fl::LogLevel level, std::string_view line) {
    if (level == fl::LogLevel::Error) errors.emplace_back(line);
  });
  // The loader is static, so it is cleared here rather than trusted to be unset.
  flushline::TestScene::firstSceneLoader = nullptr;
  fl::Node* node = fl::Node::create("TestScene");
  auto* scene = node->addComponent<flushline::TestScene>();
  // Drops anything logged while the component was added, so the comparison sees the click alone.
  errors.clear();
  scene->onBtnClickListener();
  // The sink holds a reference to the local errors, so it is replaced before that vector goes out
  // of scope.
  fl::log::setSink(std::move(previous));
  EXPECT_EQ(errors, std::vector<std::string>{"TestScene: no first scene to load"});
  EXPECT_EQ(fl::Node::findActive("TestScene"), node) << "the scene is untouched";
}

}  // namespace
