/*
 * Checks how screen size, canvas scale and RectTransform settings turn into node positions and
 * sizes. The screen size gives the canvas its scale and its size in canvas units, and the canvas
 * is the parent rect from which anchors, pivots and size deltas are resolved. Local positions
 * count from the canvas centre, so the edges of a 1080 by 1920 canvas lie at 540 and 960 on either
 * side. Sizes are read straight after a change, while positions that depend on a changed parent or
 * screen are read after a layout pass.
 */
#include <gtest/gtest.h>

#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "engine/ui/centred_row.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace fl::test {
namespace {

// Match 0 scales by width / 1080 and match 1 by height / 1920. In between, the logarithms are
// blended: for 2160x1920 at 0.5 the factors 2 and 1 give the square root of 2, about 1.414, where
// a plain average would give 1.5.
TEST(CanvasScale, MatchesWidthHeightOrABlend) {
  World world;
  auto* c = Node::create("C")->addComponent<Canvas>();
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1080, 1920, 0, 1},
      {540, 960, 0, 0.5f},
      {540, 960, 1, 0.5f},
      {1080, 2340, 0, 1},
      {1080, 2340, 1, 2340 / 1920.f},
      {2160, 1920, 0.5f, std::sqrt(2.0f)},  // log blend of 2 and 1
  };
  for (auto& k : cases) {
    c->setMatchWidthOrHeight(k.match);
    EXPECT_NEAR(c->scaleFactor(k.w, k.h), k.scale, 1e-4) << k.w << "x" << k.h << " " << k.match;
  }
  // The width gives scale 540 / 1080 = 0.5, so the height becomes 1170 / 0.5 = 2340 canvas units.
  application::setScreenSize(540, 1170);
  c->setMatchWidthOrHeight(0);
  EXPECT_NEAR(c->size().x, 1080, 1e-3);
  EXPECT_NEAR(c->size().y, 2340, 1e-3) << "a taller phone gets more canvas height";
}

// Expanding takes the smaller of width / 1080 and height / 1920, so the whole design fits and the
// other axis gets the spare room. For 1920x1080 that is 0.5625, and 1920 / 0.5625 gives the width
// 3413.33.
TEST(CanvasScale, ExpandingFitsTheWholeDesignOnEveryShape) {
  World world;
  auto* c = Node::create("C")->addComponent<Canvas>();
  c->setExpands(true);
  // If it were used, the 1080x2340 row would get scale 1.21875 in place of 1.
  c->setMatchWidthOrHeight(1);  // not used while expanding
  struct Case {
    int w, h;
    float scale;
    Vec2 canvas;
  } cases[] = {
      {1080, 1920, 1, {1080, 1920}},
      {1080, 2340, 1, {1080, 2340}},              // taller: more height
      {1536, 2048, 2048 / 1920.f, {1440, 1920}},  // 3:4: more width
      {720, 1280, 720 / 1080.f, {1080, 1920}},
      {1920, 1080, 1080 / 1920.f, {3413.33f, 1920}},
  };
  for (auto& k : cases) {
    EXPECT_NEAR(c->scaleFactor(k.w, k.h), k.scale, 1e-4) << k.w << "x" << k.h;
    // scaleFactor is given the screen size, but size() reads the application's, so it has to be
    // set before the checks below.
    application::setScreenSize(k.w, k.h);
    EXPECT_NEAR(c->size().x, k.canvas.x, 0.01f) << k.w << "x" << k.h;
    EXPECT_NEAR(c->size().y, k.canvas.y, 0.01f) << k.w << "x" << k.h;
  }
}

class Layout : public UiFixture {};

// The size is the parent's size times the anchor span, plus sizeDelta: with margins, 1080 - 100 by
// 1920 - 200. The local position is the point between the anchors at the pivot's share, plus the
// anchored position. For the last row the anchors span the bottom edge and pivot x is 0, so that
// point is the left corner (-540, -960), and adding (5, 5) gives the result.
TEST_F(Layout, AnchorsPivotSizeAndAnchoredPositionPlaceTheRect) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 localPosition, size;
  } cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {10, 20}, {10, 20}, {200, 100}},
      {"top-left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {200, 100},
       {30, -40},
       {-540 + 30, 960 - 40},
       {200, 100}},
      {"bottom-right, pivot centre",
       {1, 0},
       {1, 0},
       {.5f, .5f},
       {100, 100},
       {-50, 50},
       {540 - 50, -960 + 50},
       {100, 100}},
      {"stretched full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-100, -200},
       {0, 0},
       {0, 0},
       {980, 1720}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 150}, {0, 0}, {0, 960}, {1080, 150}},
      {"pivot between stretched anchors",
       {0, 0},
       {1, 0},
       {0, 0},
       {0, 80},
       {5, 5},
       {-540 + 5, -960 + 5},
       {1080, 80}},
  };
  for (auto& c : cases) {
    Node* n = Node::create(c.what, canvas->node());
    auto* rt = n->addComponent<RectTransform>();
    rt->setAnchorMin(c.anchorMin);
    rt->setAnchorMax(c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchored);
    EXPECT_NEAR(n->localPosition().x, c.localPosition.x, 1e-3) << c.what;
    EXPECT_NEAR(n->localPosition().y, c.localPosition.y, 1e-3) << c.what;
    EXPECT_NEAR(rt->size().x, c.size.x, 1e-3) << c.what;
    EXPECT_NEAR(rt->size().y, c.size.y, 1e-3) << c.what;
    // The rect is measured from the pivot: a centred pivot on a width of 200 puts its left edge at
    // -100, a pivot x of 0 puts it at 0.
    EXPECT_NEAR(rt->rect().min.x, -c.pivot.x * c.size.x, 1e-3) << c.what;
    EXPECT_NEAR(rt->anchoredPosition().x, c.anchored.x, 1e-3) << c.what;
    EXPECT_NEAR(rt->anchoredPosition().y, c.anchored.y, 1e-3) << c.what;
  }
}

// The size grows by one factor for both axes, the largest of 1, canvas width / 1104 and canvas
// height / 1944. At 1536x2048 the expanding canvas is 1440 by 1920, so the width decides with 1440
// / 1104, about 1.304, and the height becomes about 2536.
TEST_F(Layout, ACoveringRectKeepsItsShapeAndCoversTheParentOnEveryShape) {
  canvas->setExpands(true);
  Node* n = Node::create("bg", canvas->node());
  auto* rt = n->addComponent<RectTransform>();
  rt->setSizeDelta({1104, 1944});
  rt->setCovers(true);
  struct Case {
    int w, h;
    Vec2 size;
  } cases[] = {
      {1080, 1920, {1104, 1944}},                  // never below its own size
      {1080, 2340, {1104 * 2340 / 1944.f, 2340}},  // taller: grows to the height
      {1536, 2048, {1440, 1944 * 1440 / 1104.f}},  // wider: grows to the width
  };
  for (auto& c : cases) {
    application::setScreenSize(c.w, c.h);
    EXPECT_NEAR(rt->size().x, c.size.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(rt->size().y, c.size.y, 0.01f) << c.w << "x" << c.h;
  }
}

TEST_F(Layout, MovingTheLocalPositionMovesTheAnchoredPosition) {
  Node* n = box("B", {0, 0}, {10, 10});
  n->getComponent<RectTransform>()->setAnchorMin({0, 0});
  n->getComponent<RectTransform>()->setAnchorMax({0, 0});
  // Anchored to the bottom left corner, the node now has local position (-440, -860). The move
  // below makes it (-435, -867), which is (105, 93) from that corner.
  n->getComponent<RectTransform>()->setAnchoredPosition({100, 100});
  n->setLocalPosition(n->localPosition() + Vec3{5, -7, 0});  // what a local-move tween does
  EXPECT_EQ(n->getComponent<RectTransform>()->anchoredPosition(), (Vec2{105, 93}));
}

TEST_F(Layout, ANewScreenSizeKeepsAnchoredPositions) {
  Node* top = box("Top", {0, 0}, {100, 100});
  auto* rt = top->getComponent<RectTransform>();
  rt->setAnchorMin({0.5f, 1});
  rt->setAnchorMax({0.5f, 1});
  rt->setAnchoredPosition({0, -100});
  Node* child = box("Child", {0, 0}, {10, 10}, top);
  child->getComponent<RectTransform>()->setAnchorMin({1, 1});
  child->getComponent<RectTransform>()->setAnchorMax({1, 1});
  child->getComponent<RectTransform>()->setAnchoredPosition({0, 0});
  // Both changes come after the positions are set, so the checks see what the layout in the step
  // works out anew. Child hangs on the right edge of Top, which moves from 50 to 300 / 2 = 150.
  rt->setSizeDelta({300, 100});            // the parent of Child grows
  application::setScreenSize(1080, 2340);  // canvas grows 420 units taller
  world.step(1 / 60.f);                    // the UI input lays out
  EXPECT_NEAR(top->localPosition().y, 1170 - 100, 1e-3) << "still 100 below the top";
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, -100}));
  EXPECT_NEAR(child->localPosition().x, 150, 1e-3) << "still at its parent's right edge";
}

// The canvas rect has to win over the node's own RectTransform, because the rects below take their
// size from it.
TEST_F(Layout, ACanvasNodeKeepsTheCanvasRectWhateverItsOwnRectTransformSays) {
  // Scene data gives root canvases a stretched RectTransform with nothing above to stretch in.
  auto* own = canvas->node()->addComponent<RectTransform>();
  own->setAnchorMin({0, 0});
  own->setAnchorMax({1, 1});
  own->setSizeDelta({0, 0});
  EXPECT_EQ(RectTransform::rectOf(*canvas->node()).size, (Vec2{1080, 1920}));
  Node* screen = box("Screen", {0, 0}, {0, 0});
  screen->getComponent<RectTransform>()->setAnchorMin({0, 0});
  screen->getComponent<RectTransform>()->setAnchorMax({1, 1});
  EXPECT_EQ(RectTransform::rectOf(*screen).size, (Vec2{1080, 1920}))
      << "a screen stretched over the canvas is as large as the canvas";
  // Resolved through two levels: were the stretched screen of size zero, this corner would land at
  // the centre and not at (540, -960).
  Node* corner = box("Corner", {0, 0}, {100, 100}, screen);
  corner->getComponent<RectTransform>()->setAnchorMin({1, 0});
  corner->getComponent<RectTransform>()->setAnchorMax({1, 0});
  corner->getComponent<RectTransform>()->setAnchoredPosition({0, 0});
  EXPECT_NEAR(corner->localPosition().x, 540, 1e-3);
  EXPECT_NEAR(corner->localPosition().y, -960, 1e-3);
}

TEST_F(Layout, SceneDataAppliesTheAnchoredPositionWhenActive) {
  // The type has to be registered before the scene data that names it is turned into a node.
  registry::add<RectTransform>();
  auto t = NodeTemplate::parse(R"({"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [300, 50], "anchoredPosition": [20, 30]}]})",
                               "panel.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate(canvas->node());
  // Anchors and pivot are all at the bottom left, so the node's origin is its own lower left
  // corner, 20 and 30 units in from the canvas corner.
  EXPECT_NEAR(n->localPosition().x, -540 + 20, 1e-3);
  EXPECT_NEAR(n->localPosition().y, -960 + 30, 1e-3);
  EXPECT_EQ(n->getComponent<RectTransform>()->size(), (Vec2{300, 50}));
}

// A row of digit pictures: one digit sits in the middle, two share it; scale and pivot count.
TEST_F(Layout, ACentredRowCentresItsActiveChildrenSideBySide) {
  registry::add<CentredRow>();
  // The row has no width of its own: its children are centred around its origin.
  Node* row = box("Row", {84, 0}, {0, 0});
  auto* centred = row->addComponent<CentredRow>();
  Image* tens = image("Tens", {-20, 5}, {40, 80}, row);
  Image* units = image("Units", {20, 5}, {60, 80}, row);
  units->node()->setLocalScale({0.5f, 0.5f, 1});
  units->node()->getComponent<RectTransform>()->setPivot({0, 0.5f});  // origin at its left edge
  struct Case {
    bool tensShown;
    float spacing;
    float tensX, unitsX;  // local x of each child's origin
  };
  // Widths count after scaling: 40 for Tens and 60 * 0.5 = 30 for Units. Together they span -35 to
  // 35, so Tens, with its origin in the middle, sits at -35 + 20 = -15 and Units, with its origin
  // at the left edge, at 5. Spacing 10 widens the span to 80 and gives -20 and 10. With Tens
  // hidden, Units alone starts at -15.
  for (Case c : {Case{true, 0, -15, 5}, Case{true, 10, -20, 10}, Case{false, 0, 0, -15}}) {
    tens->node()->setActive(c.tensShown);
    centred->setSpacing(c.spacing);
    ui::layoutAll();
    SCOPED_TRACE(std::to_string(c.tensShown) + " spacing " + std::to_string(c.spacing));
    // The hidden child takes no room in the row, and its tensX of 0 is a mere filler that is not
    // checked.
    if (c.tensShown) {
      EXPECT_NEAR(tens->node()->localPosition().x, c.tensX, 1e-3);
    }
    EXPECT_NEAR(units->node()->localPosition().x, c.unitsX, 1e-3);
    EXPECT_NEAR(units->node()->localPosition().y, 5, 1e-3) << "y is kept";
  }
  EXPECT_NEAR(row->localPosition().x, 84, 1e-3) << "the row itself stays";
  auto t = NodeTemplate::parse(
      R"({"name": "R", "components": [{"type": "CentredRow", "spacing": 6}]})", "row.json");
  ASSERT_TRUE(t);
  Node* loaded = t->instantiate(canvas->node());
  EXPECT_EQ(loaded->getComponent<CentredRow>()->spacing(), 6);
}

}  // namespace
}  // namespace fl::test
