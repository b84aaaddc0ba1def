// Path drawing: which presses start a path, how the held pointer samples points, which releases
// keep one, and the last kept path starting the walk at once.
#include "engine/physics/box_collider_2d.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

TEST_F(DrawPath, WhatAPressOnEachKindOfNodeDoes) {
  // Three lanes: a man at (-3.04, -5.85) under the common booth (-3.22, -2.25), a woman at
  // (0.59, -5.72) under hers by the gap (-0.92, -2.12), a man at (4.68, -5.53) under his (4.45,
  // -1.93).
  play(7);
  draw({{-3.04f, -5.85f}, {-3.22f, -1.45f}});  // the first man's path, on the common booth
  ASSERT_EQ(control->finishCharacterCount, 1);
  struct Case {
    const char* what;
    fl::Vec2 at;
    bool drawingBefore, drawingAfter;
  };
  for (Case c : {Case{"empty ground keeps drawing on", {3, 3}, true, true},
                 Case{"empty ground keeps drawing off", {3, 3}, false, false},
                 Case{"a booth stops drawing", {-0.92f, -0.7f}, true, false},
                 Case{"the man who has a path starts nothing", {-2.9f, -4.8f}, true, true},
                 Case{"the man who has a path starts nothing", {-2.9f, -4.8f}, false, false},
                 Case{"a free character starts a path", {4.8f, -4.5f}, false, true}}) {
    control->canDraw = c.drawingBefore;
    pressOnly(c.at);
    EXPECT_EQ(control->canDraw, c.drawingAfter) << c.what;
    world.pointer().held = false;  // lifted with no release: only the press is looked at
    step();
  }
  EXPECT_EQ(control->curCharacter->name(), "chara_3_man") << "the last press that started a path";
}

TEST_F(DrawPath, TheHeldPointerSamplesEachNewPointOnceAFrame) {
  play(2);
  fl::LineRenderer* line = control->lineRenderers[0].get();
  pressOnly({-3, -4});
  step(10);  // held still
  EXPECT_EQ(line->positionCount(), 1) << "holding still adds no points";
  for (int i = 1; i <= 5; ++i) {
    pointerAt({-3, -4 + 0.3f * i});
    step();
  }
  EXPECT_EQ(line->positionCount(), 6) << "one point a frame";
  EXPECT_EQ(line->getPosition(5).z, 0);
  // Released over the ground: erased, but its points stay sampled for the level.
  finger.up();
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(control->pointList.size(), 6u);
  // Drawn again over the same exact points: none is sampled again; a new one is.
  pressOnly({-3, -4});
  for (int i = 1; i <= 5; ++i) {
    pointerAt({-3, -4 + 0.3f * i});
    step();
  }
  EXPECT_EQ(line->positionCount(), 0);
  pointerAt({-3, -2.2f});
  step();
  EXPECT_EQ(line->positionCount(), 1);
  EXPECT_EQ(control->pointList.size(), 7u);
}

TEST_F(DrawPath, ABoothThatEndsAPathIsRefusedForTheNext) {
  play(7);
  draw({{-3.04f, -5.85f}, {-3.22f, -1.45f}});  // first man: common booth
  ASSERT_EQ(control->finishCharacterCount, 1);
  draw({{4.68f, -5.53f}, {1.8f, 6}, {-3.22f, -1.45f}});  // second man: the same common booth
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_EQ(control->lineRenderers[1]->positionCount(), 0) << "erased";
  draw({{0.59f, -5.72f}, {4.45f, -1.13f}});  // the woman on the man's booth
  EXPECT_EQ(control->finishCharacterCount, 1);
  draw({{0.59f, -5.72f}, {-0.92f, -1.32f}});  // the woman on hers, in her colour
  EXPECT_EQ(control->finishCharacterCount, 2);
  fl::Color c = control->lineRenderers[1]->startColor();
  EXPECT_NEAR(c.r * 255, 209, 0.01);
  EXPECT_NEAR(c.g * 255, 47, 0.01);
  EXPECT_NEAR(c.b * 255, 17, 0.01);
  EXPECT_NEAR(control->lineColor.r, c.r, 1e-6) << "the woman's colour is kept";
  EXPECT_TRUE(control->canOperation);
}

TEST_F(DrawPath, TheLastKeptPathStartsTheWalkAtOnce) {
  play(2);
  draw({{-3, -4}, {-3, 3.8f}});
  EXPECT_TRUE(control->canOperation);
  draw({{3, -4}, {3, 3.8f}});
  EXPECT_FALSE(control->canOperation) << "no further input";
  ASSERT_EQ(control->playerMoveNodeTimeList.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    float count = float(control->foundToiletLines[i]->positionCount());
    EXPECT_FLOAT_EQ(control->playerMoveNodeTimeList[i], 0.11f / (count / 80.0f)) << i;
  }
  for (auto& chara : control->characters) {
    auto* box = chara->getComponent<fl::BoxCollider2D>();
    EXPECT_FLOAT_EQ(box->size().x, 0.01f) << "the tiny walking box";
    EXPECT_TRUE(chara->getComponent<Character>()->canCheckDie);
    auto* body = chara->find("bodyCollider")->getComponent<fl::BoxCollider2D>();
    EXPECT_TRUE(body->enabled()) << "walking characters collide body to body";
  }
  // A press now starts nothing.
  pressOnly({-3, -3.5f});
  EXPECT_FALSE(control->canDraw);
}

TEST_F(DrawPath, APathOfOneHundredAndSixtyPointsWalksAtFiftyFiveMillisecondsAPoint) {
  play(1);
  control->ControlPlayerArrived = true;
  // 159 moves of about 0.04 units: the finger leaves 160 points.
  pressOnly({-2.5f, -3.5f});
  for (int i = 1; i < 160; ++i) {
    pointerAt({-2.5f + 5.0f * i / 159, -3.5f + 6.3f * i / 159});
    step();
  }
  finger.up();
  ASSERT_FALSE(control->canOperation) << "the path was kept";
  ASSERT_EQ(control->foundToiletLines[0]->positionCount(), 160);
  EXPECT_NEAR(control->playerMoveNodeTimeList[0], 0.055f, 1e-6);
}

}  // namespace
}  // namespace flushline
