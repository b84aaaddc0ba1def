// SlicerController: swipes of the primary pointer cut what they cross.
#include "engine/slicer/slicer_controller.h"

#include <gtest/gtest.h>

#include "engine/core/dump_info.h"
#include "slicer_fixture.h"

namespace fl::test {
namespace {

class Controller : public SlicerTest {
 protected:
  void SetUp() override {
    SlicerTest::SetUp();
    controller = Node::create("cutObjects")->addComponent<SlicerController>();
  }
  SlicerController* controller = nullptr;
};

TEST_F(Controller, ReleaseCutsWhatTheStraightSwipeCrossesAndNothingElse) {
  Ref<Node> crossed = sliceableBox("Crossed", {-1.5f, 0});
  Ref<Node> alsoCrossed = sliceableBox("AlsoCrossed", {1.5f, 0});
  Ref<Node> above = sliceableBox("Above", {0, 3});
  Ref<Node> below = sliceableBox("Below", {0, -3});
  // The straight line at y = 0.5 from x = -3 to x = 3 crosses the two middle boxes only.
  pointerFrame(px({-3, 0.5f}), true, false);
  EXPECT_TRUE(controller->swiping());
  pointerFrame(px({0, 3}), false, false);  // the drag wanders; only press and release count
  EXPECT_EQ(controller->swipeEnd().y, 3);
  pointerFrame(px({3, 0.5f}), false, true);
  EXPECT_FALSE(controller->swiping());
  EXPECT_EQ(controller->lastPieces().size(), 4u);
  frames(1);
  EXPECT_FALSE(crossed);
  EXPECT_FALSE(alsoCrossed);
  EXPECT_TRUE(above);
  EXPECT_TRUE(below);
  // The pieces were made after the list was taken: none of them is cut by the same swipe, so
  // each box gave one piece of 3 (below the line) and one of 1.
  std::vector<float> areas;
  for (auto& p : controller->lastPieces()) {
    ASSERT_TRUE(p);
    areas.push_back(std::round(p->getComponent<Sliceable>()->area() * 10) / 10);
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<float>{1, 1, 3, 3}));
}

TEST_F(Controller, ASwipeEndingInsideOrShorterThanTheMinimumCutsNothing) {
  Ref<Node> box = sliceableBox("Box", {0, 0});
  EXPECT_FLOAT_EQ(controller->minSwipeLength(), 0.1f);
  swipe({-3, 0}, {0, 0});  // ends inside
  frames(1);
  EXPECT_TRUE(box);
  controller->setMinSwipeLength(3);
  swipe({0.5f, -1.2f}, {0.5f, 1.2f});  // crosses, but is 2.4 long
  frames(1);
  EXPECT_TRUE(box);
  EXPECT_TRUE(controller->lastPieces().empty());
  controller->setMinSwipeLength(2);
  swipe({0.5f, -1.2f}, {0.5f, 1.2f});
  frames(1);
  EXPECT_FALSE(box);
}

TEST_F(Controller, DisablingMidSwipeCancelsItAndHidesTheLine) {
  Ref<Node> box = sliceableBox("Box", {0, 0});
  pointerFrame(px({-3, 0}), true, false);
  ASSERT_TRUE(controller->swiping());
  controller->setEnabled(false);
  EXPECT_FALSE(controller->swiping());
  pointerFrame(px({0, 0}), false, false);
  controller->setEnabled(true);  // back before the release: still no swipe
  pointerFrame(px({3, 0}), false, true);
  frames(1);
  EXPECT_TRUE(box);
  // A swipe made while disabled cuts nothing either.
  controller->setEnabled(false);
  swipe({-3, 0}, {3, 0});
  frames(1);
  EXPECT_TRUE(box);
  // Deactivating the node cancels as well.
  controller->setEnabled(true);
  pointerFrame(px({-3, 0}), true, false);
  controller->node()->setActive(false);
  controller->node()->setActive(true);
  pointerFrame(px({3, 0}), false, true);
  frames(1);
  EXPECT_TRUE(box);
  swipe({-3, 0}, {3, 0});
  frames(1);
  EXPECT_FALSE(box) << "an uninterrupted swipe cuts";
}

TEST_F(Controller, DisabledSliceablesAreLeftAlone) {
  Ref<Node> box = sliceableBox("Box", {0, 0});
  box->getComponent<Sliceable>()->setEnabled(false);
  swipe({-3, 0}, {3, 0});
  frames(1);
  EXPECT_TRUE(box);
}

TEST_F(Controller, PushApartMovesPiecesAwayFromTheLine) {
  sliceableBox("Box", {0, 0});
  controller->setPushApart(true);
  controller->setPushApartSpeed(3);
  swipe({0, -3}, {0, 3});
  ASSERT_EQ(controller->lastPieces().size(), 2u);
  for (auto& p : controller->lastPieces()) {
    float cx = polygon::centroid(p->getComponent<Sliceable>()->worldOutline()).x;
    EXPECT_NEAR(p->getComponent<Body2D>()->velocity().x, cx < 0 ? -3 : 3, 1e-4f);
  }
}

TEST_F(Controller, SharedIsTheNewestLiveController) {
  EXPECT_EQ(SlicerController::shared(), controller);
  auto* second = Node::create("Other")->addComponent<SlicerController>();
  EXPECT_EQ(SlicerController::shared(), second);
  second->setSliceType(SliceType::Linear);
  Node::destroy(second->node());
  frames(1);
  EXPECT_EQ(SlicerController::shared(), controller);
  Node::destroy(controller->node());
  frames(1);
  EXPECT_EQ(SlicerController::shared(), nullptr);
}

TEST_F(Controller, DefaultsAndDump) {
  EXPECT_EQ(controller->sliceType(), SliceType::Linear);
  EXPECT_FALSE(controller->pushApart());
  EXPECT_FLOAT_EQ(controller->lineWidth(), 0.14f);
  EXPECT_GT(controller->lineColor().r, 0.8f);
  EXPECT_FLOAT_EQ(controller->edgeWidth(), 0.06f);
  EXPECT_LT(controller->edgeColor().r, 0.4f) << "a light line over a dark edge";
  DumpInfo idle;
  controller->describe(idle);
  EXPECT_EQ(idle.extra["swiping"], "False");
  EXPECT_EQ(idle.extra["enabled"], "True");
  pointerFrame(px({0, 0}), true, false);
  DumpInfo busy;
  controller->describe(busy);
  EXPECT_EQ(busy.extra["swiping"], "True");
}

}  // namespace
}  // namespace fl::test
