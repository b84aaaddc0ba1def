/*
 * Drives the skeleton components through scene data and direct calls, checking how they set up
 * their state, when that state is rebuilt and what happens to completion handlers on the way. Most
 * tests build a node with fromScene(), which resolves the skeleton by name in the registry filled
 * by SetUp(), then step the world in frames of 1/60 s. The rule behind many of them is that
 * hiding, showing and initialize(false) keep the existing state, whereas initialize(true) replaces
 * it along with its handlers.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_registry.h"
#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"

namespace fl::test {
namespace {

class SkeletonComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAnimComponents();
    figure = SkeletonData::parse(kFigure, "figure");
    other = SkeletonData::parse(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "x"}],
            "animations": {"idle": {"duration": 1}}})",
        "other");
    ASSERT_TRUE(figure && other);
    // Only figure goes into the registry. The tests hand over other directly or register it later,
    // which lets them play out a change of skeleton and a late load.
    skeletons::add(figure);
  }
  // The registry is shared beyond this fixture, so names added by one test must not be found by
  // the next.
  void TearDown() override { skeletons::clear(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  /// A node made from scene data with one component of `type` and these extra fields.
  Node* fromScene(const std::string& type, const std::string& fields, bool active = true) {
    // The fields are raw JSON members without a leading comma, which is added only when there are
    // some. The result is one node with a single component, and a parse failure gives a null node.
    std::string text = R"({"name": "Fx", "active": )" + std::string(active ? "true" : "false") +
                       R"(, "components": [{"type": ")" + type + "\"" +
                       (fields.empty() ? "" : ", " + fields) + "}]}";
    auto t = NodeTemplate::parse(text, "fx.json");
    return t ? t->instantiate() : nullptr;
  }
  World world;
  std::shared_ptr<SkeletonData> figure, other;
};

TEST_F(SkeletonComponentTest, SceneDataNamesTheSkeletonSkinAndStartingAnimation) {
  for (const char* type : {"SkeletonAnimation", "SkeletonGraphic"}) {
    SCOPED_TRACE(type);
    Node* n = fromScene(type, R"("skeleton": "figure", "skin": "red", "animation": "spin",
                                 "loop": true, "scale": 2, "color": [1, 1, 1, 0.5])");
    ASSERT_TRUE(n);
    auto* s = n->getComponent<SkeletonComponent>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->initialized()) << "initialized when first activated";
    EXPECT_EQ(s->skeletonData(), figure);
    EXPECT_EQ(s->skinName(), "red");
    EXPECT_EQ(s->animationName(), "spin");
    EXPECT_TRUE(s->state().looping());
    auto items = s->drawItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sprite, "body_red");
    EXPECT_NEAR(items[0].transform.ty, 1.0f, 1e-6) << "0.5 skeleton units at scale 2";
    // Item 1 is the hand, whose slot has no colour of its own, so its alpha is the component's
    // 0.5. The body's slot already carries an alpha of 128/255, which would mix into the result.
    EXPECT_NEAR(items[1].color.a, 0.5f, 1e-6);
    DumpInfo info;
    s->describe(info);
    EXPECT_EQ(info.extra["animation"], "spin");
    EXPECT_EQ(info.extra["skin"], "red");
    EXPECT_EQ(info.extra["skeleton"], "figure");
  }
}

struct SpeedCase {
  float worldScale;
  float componentScale;
  int expectedFrame;  // 0: no completion within 100 frames
};

class SkeletonComponentSpeed : public SkeletonComponentTest,
                               public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SkeletonComponentSpeed, AdvancesOnTheScaledFrameClock) {
  Node* n = fromScene("SkeletonAnimation", R"("skeleton": "figure", "animation": "hop")");
  ASSERT_TRUE(n);
  auto* s = n->getComponent<SkeletonAnimation>();
  s->setTimeScale(GetParam().componentScale);
  world.setTimeScale(GetParam().worldScale);
  // Counting starts at 1, so a firedAt of 0 can only mean that no completion came. Later
  // completions overwrite earlier ones: at normal speed a hop that wrongly looped would leave 90
  // instead of 30.
  int frame = 0, firedAt = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { firedAt = frame; });
  for (frame = 1; frame <= 100; ++frame) world.step(kFrame);
  EXPECT_EQ(firedAt, GetParam().expectedFrame);
}

// "hop" ends at its last key, 0.5 s, which is 30 frames at normal speed. Doubling the component's
// scale halves that to 15, halving the world's doubles it to 60, and a zero in either one stops
// the clock.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonComponentSpeed,
                         ::testing::Values(SpeedCase{1, 1, 30}, SpeedCase{1, 2, 15},
                                           SpeedCase{0.5f, 1, 60}, SpeedCase{1, 0, 0},
                                           SpeedCase{0, 1, 0}));

TEST_F(SkeletonComponentTest, HandlerAttachedAfterAShowAndHideSurvivesToTheEnd) {
  // The scene-data node starts hidden; it is shown and hidden once so that its state exists,
  // the handler is attached, and the node is shown later.
  Node* n = fromScene("SkeletonAnimation", R"("skeleton": "figure", "animation": "hop")", false);
  ASSERT_TRUE(n);
  n->setActive(true);
  n->setActive(false);
  auto* s = n->getComponent<SkeletonAnimation>();
  int fired = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { ++fired; });
  // Steps taken while hidden must not count: after the node is shown, the full 30 frames are still
  // needed.
  steps(5);
  n->setActive(true);
  steps(29);
  EXPECT_EQ(fired, 0) << "start must not rebuild the state and lose the handler";
  steps(1);
  EXPECT_EQ(fired, 1);
  steps(60);
  EXPECT_EQ(fired, 1);
}

TEST_F(SkeletonComponentTest, ReinitialiseOverwritesTheStateAndDropsHandlers) {
  Node* n =
      fromScene("SkeletonAnimation", R"("skeleton": "figure", "animation": "spin", "loop": true)");
  auto* s = n->getComponent<SkeletonAnimation>();
  int fired = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { ++fired; });
  // Animation, skin and track time are all moved away from the scene's values, so the checks below
  // can tell a kept state from a rebuilt one.
  ASSERT_TRUE(s->setAnimation(0, "wave", false));
  ASSERT_TRUE(s->setSkin("red"));
  steps(10);

  s->initialize(false);
  EXPECT_EQ(s->animationName(), "wave") << "initialize(false) keeps an existing state";
  EXPECT_NEAR(s->state().trackTime(), 10 * kFrame, 1e-5);

  s->initialize(true);
  EXPECT_EQ(s->animationName(), "spin") << "back to the starting animation, from its start";
  EXPECT_EQ(s->state().trackTime(), 0);
  EXPECT_EQ(s->skinName(), "default");
  // One full round of "spin", in which a handler that had survived the rebuild would have fired.
  steps(30);
  EXPECT_EQ(fired, 0) << "handlers of the old state are gone";
  int after = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { ++after; });
  // The new handler was attached after the first round had completed, so only the second round
  // reaches it.
  steps(30);
  EXPECT_EQ(after, 1) << "the looping starting animation completes again";
}

TEST_F(SkeletonComponentTest, ChangingTheSkeletonTakesEffectAtInitialize) {
  // As a character's skin is changed: clear the state, set the data, re-initialise.
  Node* n = fromScene("SkeletonAnimation", R"("skeleton": "figure")");
  auto* s = n->getComponent<SkeletonAnimation>();
  ASSERT_TRUE(s->setAnimation(0, "wave", true));
  s->clearState();
  EXPECT_EQ(s->animationName(), "");
  s->setSkeletonData(other);
  // The two items are the slots of figure; other has just one, so the count tells which skeleton
  // is in use.
  EXPECT_EQ(s->drawItems().size(), 2u) << "still the old skeleton until initialize";
  s->initialize(true);
  auto items = s->drawItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].sprite, "x");
  EXPECT_TRUE(s->setAnimation(0, "idle", true));
  // Capturing starts only now, so the one line expected below comes from asking for "wave", which
  // exists in figure but not in other.
  ErrorLog errors;
  EXPECT_FALSE(s->setAnimation(0, "wave", true)) << "the old data's animation is gone";
  EXPECT_EQ(s->animationName(), "idle");
  EXPECT_EQ(errors.lines.size(), 1u);

  s->setSkeletonData(nullptr);
  s->initialize(true);
  EXPECT_TRUE(s->drawItems().empty()) << "missing data leaves the skeleton empty";
  // Updating with no skeleton data has to go through as well.
  steps(2);
}

TEST_F(SkeletonComponentTest, UnloadedSkeletonNameLogsOnceAndLaterResolves) {
  // The capture must be in place before the node is made, because the failed lookup is logged
  // while the node is being instantiated and activated.
  ErrorLog errors;
  Node* n = fromScene("SkeletonGraphic", R"("skeleton": "skin9", "animation": "idle")");
  ASSERT_TRUE(n);
  auto* s = n->getComponent<SkeletonGraphic>();
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("skin9"), std::string::npos) << errors.lines[0];
  EXPECT_FALSE(s->initialized());
  // The data is registered under the name the scene asked for, although it was parsed as "other";
  // the lookup goes by the registered name.
  skeletons::add("skin9", other);
  steps(1);
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(s->initialized()) << "start finds data registered since awake";
  EXPECT_EQ(s->animationName(), "idle");
}

TEST_F(SkeletonComponentTest, RestartOnEnablePlaysTheStartingAnimationAgain) {
  Node* n = fromScene("SkeletonAnimation",
                      R"("skeleton": "figure", "animation": "hop", "restartOnEnable": true)");
  auto* s = n->getComponent<SkeletonAnimation>();
  int fired = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { ++fired; });
  // Ten frames past the end of "hop", so the animation is finished before the node is hidden.
  steps(40);
  EXPECT_EQ(fired, 1);
  n->setActive(false);
  n->setActive(true);
  // Exactly one run of "hop". Without the restart the finished animation would not complete a
  // second time.
  steps(30);
  EXPECT_EQ(fired, 2) << "the same handler runs at the end of the second showing";
}

TEST_F(SkeletonComponentTest, AlphaIsTintableAndCopiesStartWithoutHandlers) {
  Node* n = Node::create("Fx");
  auto* s = n->addComponent<SkeletonAnimation>();
  s->setSkeletonData(figure);
  s->initialize(true);
  // Going through the interface pointer checks the path used by code that knows only Tintable.
  Tintable* t = s;
  t->setAlpha(0.25f);
  EXPECT_FLOAT_EQ(s->alpha(), 0.25f);
  EXPECT_NEAR(s->drawItems()[1].color.a, 0.25f, 1e-6);

  int fired = 0;
  s->addCompletionHandler([&](const SkeletonCompletion&) { ++fired; });
  ASSERT_TRUE(s->setAnimation(0, "still", false));
  Node* copy = Node::instantiate(n);
  // "still" has no length, so it has completed by the end of this step, on the copy as well as on
  // the original. Had the copy taken over the handler, fired would be 2.
  steps(1);
  EXPECT_EQ(fired, 1) << "the original's handler ran for the original only";
  auto* c = copy->getComponent<SkeletonAnimation>();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->state().completion().empty());
  EXPECT_EQ(c->skeletonData(), figure);
}

}  // namespace
}  // namespace fl::test
