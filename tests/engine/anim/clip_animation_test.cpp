/*
 * Plays clips on a small node tree in steps of 1/60 s and checks the values written to the nodes,
 * the moment a clip ends and the errors for malformed clip lists. The fixture puts a Fader on each
 * of three nested nodes, which shows how far down an alpha curve reaches. play() applies the first
 * keys at once and world.step() moves the clip on, so expected values follow from frame counts: 60
 * for "fade", 30 for one round of "pulse". The scene tests build the player from JSON instead and
 * must call registerAnimComponents() first.
 */
#include "engine/anim/clip_animation.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/anim_components.h"
#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"

namespace fl::test {
namespace {

// "fade": over 1 s the node moves from (0, 0) to (10, 20) keeping its z, while its alpha goes
// from 1 to 0 in the first half second; "pulse" loops a 0.5 s scale; "blinkText" holds the
// alpha of the child "Text" and of everything below it.
constexpr const char* kClips = R"([
  {"name": "fade", "curves": [
    {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 20]}]},
    {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]},
  {"name": "pulse", "loop": true, "curves": [
    {"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]},
    {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}]},
  {"name": "blinkText", "duration": 1, "alphaChildren": true, "curves": [
    {"property": "alpha", "path": "Text",
     "keys": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 1}]}]}
])";

class ClipAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = Node::create("Tip");
    // The z of 3 differs from the default, so a position curve with two components that overwrote
    // z would be noticed.
    node->setLocalPosition({0, 0, 3});
    fader = node->addComponent<Fader>();
    Node* text = Node::create("Text", node);
    textFader = text->addComponent<Fader>();
    Node* glyph = Node::create("Glyph", text);
    glyphFader = glyph->addComponent<Fader>();
    player = node->addComponent<ClipAnimation>();
    for (auto& c : AnimationClip::parseList(kClips, "test")) player->addClip(c);
    // A malformed list parses to no clips at all, so finding this one clip shows that the whole of
    // kClips was accepted.
    ASSERT_TRUE(player->clip("blinkText"));
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  World world;
  Node* node = nullptr;
  Fader* fader = nullptr;
  Fader* textFader = nullptr;
  Fader* glyphFader = nullptr;
  ClipAnimation* player = nullptr;
};

// The state expected after a number of steps. The z of position is not compared with the node; the
// test checks that against the fixture's 3.
struct FadeCase {
  int frames;
  Vec3 position;
  float alpha;
};

class ClipFadeTiming : public ClipAnimationTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ClipFadeTiming, PositionAndAlphaFollowTheKeys) {
  ASSERT_TRUE(player->play("fade"));
  steps(GetParam().frames);
  Vec3 p = node->localPosition();
  EXPECT_NEAR(p.x, GetParam().position.x, 1e-4);
  EXPECT_NEAR(p.y, GetParam().position.y, 1e-4);
  EXPECT_FLOAT_EQ(p.z, 3) << "two-component keys keep z";
  EXPECT_NEAR(fader->value, GetParam().alpha, 1e-4);
  EXPECT_FLOAT_EQ(textFader->value, 1) << "the clip fades its own node only";
}

// After 15 frames, 0.25 s, the node is a quarter of the way to (10, 20), at (2.5, 5), while the
// alpha, which needs only 0.5 s, is half gone. From frame 30 the alpha holds its last key, and at
// frame 200 the final pose is still in place long after the clip has ended.
INSTANTIATE_TEST_SUITE_P(Cases, ClipFadeTiming,
                         ::testing::Values(FadeCase{0, {0, 0}, 1},  // play() samples at once
                                           FadeCase{15, {2.5f, 5}, 0.5f}, FadeCase{30, {5, 10}, 0},
                                           FadeCase{45, {7.5f, 15}, 0}, FadeCase{60, {10, 20}, 0},
                                           FadeCase{200, {10, 20}, 0}));

TEST_F(ClipAnimationTest, AOnceClipEndsAtItsDurationAndCallsItsHandlersOnce) {
  std::vector<std::string> ended;
  int frame = 0, endFrame = 0;
  // The handler reads the loop counter by reference, so frame has to be declared outside the loop.
  // That way endFrame records the step in which the handler ran.
  player->onEnd().add([&](const std::string& name) {
    ended.push_back(name);
    endFrame = frame;
    EXPECT_FALSE(player->isPlaying()) << "stopped before the handlers run";
  });
  ASSERT_TRUE(player->play("fade"));
  EXPECT_TRUE(player->isPlaying("fade"));
  EXPECT_FALSE(player->isPlaying("pulse"));
  // Frame 59 must still be playing and frame 60 must end the clip. The 61st step would reveal a
  // second call of the handler.
  for (frame = 1; frame <= 61; ++frame) {
    world.step(kFrame);
    if (frame == 59) {
      EXPECT_TRUE(player->isPlaying());
    }
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"fade"}));
  EXPECT_EQ(endFrame, 60);
  EXPECT_EQ(player->playingClip(), "");
  DumpInfo info;
  player->describe(info);
  EXPECT_EQ(info.extra["clip"], "");
}

// Starting a clip from inside the end notification works only if the player has finished with the
// old clip before it calls the handlers; clearing its state afterwards would stop the new clip.
TEST_F(ClipAnimationTest, AnEndHandlerMayPlayTheNextClip) {
  player->onEnd().add([&](const std::string& name) {
    if (name == "fade") player->play("pulse");
  });
  ASSERT_TRUE(player->play("fade"));
  steps(60);
  EXPECT_TRUE(player->isPlaying("pulse"));
  // A single frame of "pulse" would already give about 1.033, so an exact 1 shows that the new
  // clip is not advanced in the step that ended the old one.
  EXPECT_FLOAT_EQ(node->localScale().x, 1) << "the new clip starts at its first key";
}

TEST_F(ClipAnimationTest, ALoopingClipWrapsAndNeverEnds) {
  int ends = 0;
  player->onEnd().add([&](const std::string&) { ++ends; });
  ASSERT_TRUE(player->play("pulse"));
  // 15 frames are half of the 0.5 s loop, hence scale 1.5 between 1 and 2 and 45 of the 90
  // degrees.
  steps(15);
  EXPECT_NEAR(node->localScale().x, 1.5f, 1e-4);
  EXPECT_NEAR(node->localScale().z, 1.5f, 1e-4) << "a number scales all three axes";
  EXPECT_NEAR(node->localEulerAngles().z, 45, 1e-3);
  steps(30);  // 0.75 s: a quarter second into the second loop
  EXPECT_NEAR(node->localScale().x, 1.5f, 1e-4);
  // Ten more full rounds, none of which may reach the end handlers.
  steps(300);
  EXPECT_TRUE(player->isPlaying("pulse"));
  EXPECT_EQ(ends, 0);
}

TEST_F(ClipAnimationTest, AlphaCanReachAChildAndItsDescendants) {
  ASSERT_TRUE(player->play("blinkText"));
  EXPECT_FLOAT_EQ(textFader->value, 0);
  EXPECT_FLOAT_EQ(glyphFader->value, 0) << "alphaChildren reaches below the path";
  EXPECT_FLOAT_EQ(fader->value, 1) << "the player's own node is not on the path";
  // 29 frames stop just short of the key at 0.5 s, so the first key's 0 must still hold; the next
  // step reaches it and the value jumps to 1 without blending.
  steps(29);
  EXPECT_FLOAT_EQ(textFader->value, 0) << "a stepped key holds";
  steps(1);
  EXPECT_FLOAT_EQ(glyphFader->value, 1);
}

TEST_F(ClipAnimationTest, UnknownClipChangesNothingAndStopHoldsThePose) {
  ASSERT_TRUE(player->play("fade"));
  steps(15);
  // The capture starts after the successful play(), so the single line counted below belongs to
  // the misspelt name.
  ErrorLog errors;
  EXPECT_FALSE(player->play("fdae"));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("fdae"), std::string::npos);
  EXPECT_TRUE(player->isPlaying("fade"));
  // The failed call must neither stop "fade" nor restart it: 15 frames in, its time is still 0.25
  // s.
  EXPECT_NEAR(player->time(), 0.25f, 1e-5);
  player->stop();
  // Ten further steps would carry a running clip on to about x = 4.17; the stopped one stays at
  // 2.5.
  steps(10);
  EXPECT_NEAR(node->localPosition().x, 2.5f, 1e-4);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipAnimationTest, DisablingStopsWithoutEndHandlers) {
  int ends = 0;
  player->onEnd().add([&](const std::string&) { ++ends; });
  ASSERT_TRUE(player->play("fade"));
  node->setActive(false);
  EXPECT_FALSE(player->isPlaying());
  // Longer than the 60 frames of "fade", so an end that was merely postponed would show up.
  steps(100);
  EXPECT_EQ(ends, 0);
}

TEST(ClipAnimationScene, PlaysItsDefaultClipWhenEnabledFromSceneData) {
  World world;
  registerAnimComponents();
  // kClips is a JSON array, so it can be spliced in as the value of "clips"; the literal after it
  // closes the component, the component list and the node.
  std::string text = std::string(R"({"name": "TipText", "active": false, "position": [0, 0, 1],
    "components": [{"type": "ClipAnimation", "clip": "fade", "clips": )") +
                     kClips + "}]}";
  auto t = NodeTemplate::parse(text, "tip.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  ASSERT_TRUE(n);
  auto* c = n->getComponent<ClipAnimation>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->defaultClip(), "fade");
  EXPECT_FALSE(c->isPlaying());
  // Moves the node off the first key while it is hidden. Activation must then bring x and y back
  // to 0 at once, before any step, and leave z at 1.
  n->setLocalPosition({5, 5, 1});
  n->setActive(true);
  EXPECT_TRUE(c->isPlaying("fade")) << "playAutomatically defaults to true";
  EXPECT_EQ(n->localPosition(), (Vec3{0, 0, 1}));
  for (int i = 0; i < 30; ++i) world.step(kFrame);
  EXPECT_NEAR(n->localPosition().x, 5, 1e-4);
  DumpInfo info;
  c->describe(info);
  EXPECT_EQ(info.extra["clip"], "fade");

  auto quiet = NodeTemplate::parse(R"({"name": "Q", "components": [{"type": "ClipAnimation",
      "playAutomatically": false, "clips": [{"name": "a", "duration": 1}]}]})",
                                   "q.json");
  ASSERT_TRUE(quiet);
  auto* q = quiet->instantiate()->getComponent<ClipAnimation>();
  EXPECT_EQ(q->defaultClip(), "a") << "the first clip is the default";
  EXPECT_FALSE(q->isPlaying());
}

// One malformed list: label becomes the test's name, so it may hold only letters, digits and
// underscores, and expected is a piece of text the error line must contain.
struct BadClip {
  const char* label;
  const char* json;
  const char* expected;
};

class ClipMalformed : public ::testing::TestWithParam<BadClip> {};

TEST_P(ClipMalformed, IsRejectedWithOneErrorLine) {
  ErrorLog errors;
  // One bad clip rejects the whole list. In the DuplicateName case the first clip is fine by
  // itself, yet nothing is returned.
  EXPECT_TRUE(AnimationClip::parseList(GetParam().json, "tip.json").empty());
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("tip.json"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find(GetParam().expected), std::string::npos) << errors.lines[0];
}

// Parsing reports the first problem and stops. UnknownProperty and NoProperty also have empty key
// lists, but the single line allowed must be about the property.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipMalformed,
    ::testing::Values(
        BadClip{"NotJson", "[{", "not valid JSON"},
        BadClip{"NotAList", R"({"name": "a"})", "clips: expected an array"},
        BadClip{"NoName", R"([{"curves": []}])", "clips[0].name"},
        BadClip{"DuplicateName", R"([{"name": "a"}, {"name": "a"}])", "duplicate clip a"},
        BadClip{"LoopNotBool", R"([{"name": "a", "loop": 1}])", "loop: expected true or false"},
        BadClip{"UnknownProperty",
                R"([{"name": "a", "curves": [{"property": "colour", "keys": []}]}])",
                "unknown property \"colour\""},
        BadClip{"NoProperty", R"([{"name": "a", "curves": [{"keys": []}]}])", "property: missing"},
        BadClip{"NoKeys", R"([{"name": "a", "curves": [{"property": "alpha"}]}])", "keys: missing"},
        BadClip{"EmptyKeys", R"([{"name": "a", "curves": [{"property": "alpha", "keys": []}]}])",
                "at least one key"},
        BadClip{
            "PositionOneNumber",
            R"([{"name": "a", "curves": [{"property": "position", "keys": [{"time": 0, "value": 1}]}]}])",
            "expected [x, y] or [x, y, z]"},
        BadClip{
            "MixedComponents",
            R"([{"name": "a", "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [1, 1, 1]}]}]}])",
            "mixes 2 and 3"},
        BadClip{
            "AlphaOutOfRange",
            R"([{"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": 1.5}]}]}])",
            "alpha must be in [0, 1]"},
        BadClip{
            "KeysBackwards",
            R"([{"name": "a", "curves": [{"property": "rotation", "keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}]}])",
            "ascending"},
        BadClip{"ValueMissing",
                R"([{"name": "a", "curves": [{"property": "rotation", "keys": [{"time": 0}]}]}])",
                "value: missing"},
        BadClip{"NegativeDuration", R"([{"name": "a", "duration": -1}])", "must not be negative"}),
    [](const auto& info) { return std::string(info.param.label); });

// A bad clip list costs the component its clips but not its existence: the template still parses
// and instantiates, with the problem logged.
TEST(ClipMalformedInScene, LeavesThePlayerWithoutClips) {
  World world;
  registerAnimComponents();
  ErrorLog errors;
  auto t = NodeTemplate::parse(R"({"name": "Q", "components": [{"type": "ClipAnimation",
      "clips": [{"name": "a", "curves": [{"property": "spin", "keys": []}]}]}]})",
                               "q.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  ASSERT_TRUE(n);
  auto* c = n->getComponent<ClipAnimation>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->clip("a"), nullptr);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_FALSE(errors.lines.empty());
  // Nothing is checked after this step; it is here so that a player without clips goes through an
  // update.
  world.step(kFrame);
}

}  // namespace
}  // namespace fl::test
