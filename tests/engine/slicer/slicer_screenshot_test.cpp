// Offscreen frames of a cut picture: the pieces show it in place, and a gap once they part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/slicer_controller.h"
#include "slicer_fixture.h"
#include "tests/engine/render/frame_probe.h"

namespace fl::test {
namespace {

class SlicedPicture : public SlicerTest {
 protected:
  std::shared_ptr<Bitmap> frame(const std::string& name) {
    auto f = renderer->capture(world);
    if (f) png::save(*f, std::string(FLUSHLINE_BINARY_DIR) + "/slicer_" + name + ".png");
    return f;
  }
  std::unique_ptr<Renderer> renderer = Renderer::createOffscreen();
};

// The picture is 2 x 2 units at the origin: pixels 60..140 x 160..240. Quadrants: red top
// left, green top right, blue bottom left, yellow bottom right.
struct Probe {
  const char* what;
  int x, y;
  Color want;
};
const Probe kPicture[] = {
    {"top left", 70, 230, kRed},           {"top right", 130, 230, kGreen},
    {"bottom left", 70, 170, kBlue},       {"bottom right", 130, 170, kYellow},
    {"near the cut, left", 92, 230, kRed}, {"near the cut, right", 108, 230, kGreen},
    {"outside", 50, 200, kBack},
};

TEST_F(SlicedPicture, PiecesShowThePictureInPlaceThenAGapWhenTheyPart) {
  Node* box = sliceableBox("Box", {0, 0});
  auto before = frame("before");
  ASSERT_TRUE(before);
  for (const Probe& p : kPicture) EXPECT_TRUE(near(at(*before, p.x, p.y), p.want)) << p.what;

  // A slanted cut through the middle, from below left to above right of the picture.
  auto* s = box->getComponent<Sliceable>();
  ASSERT_TRUE(s->sliceAlong({-0.2f, -2}, {0.2f, 2}, 1.5f));
  frames(1);  // the original is gone; the pieces are all that is drawn
  auto cut = frame("cut");
  ASSERT_TRUE(cut);
  for (const Probe& p : kPicture) EXPECT_TRUE(near(at(*cut, p.x, p.y), p.want)) << p.what;

  // Pushed apart at 1.5 units a second each, without gravity: after half a second 1.5 units
  // (60 pixels) of background show between them along the cut.
  frames(30);
  auto parted = frame("parted");
  ASSERT_TRUE(parted);
  EXPECT_TRUE(near(at(*parted, 100, 200), kBack)) << "the gap at the centre";
  EXPECT_TRUE(near(at(*parted, 100, 230), kBack)) << "the gap near the top";
  // Each piece carries its half of the picture along: the left one's red and blue now sit
  // 30 pixels further left, the right one's green and yellow 30 pixels further right.
  EXPECT_TRUE(near(at(*parted, 45, 230), kRed));
  EXPECT_TRUE(near(at(*parted, 45, 170), kBlue));
  EXPECT_TRUE(near(at(*parted, 155, 230), kGreen));
  EXPECT_TRUE(near(at(*parted, 155, 170), kYellow));
}

TEST_F(SlicedPicture, SwipeLineShowsWhileHeldAndOutlinesFollowTheirWidth) {
  auto* controller = Node::create("cutObjects")->addComponent<SlicerController>();
  controller->setLineColor(kGreen);
  controller->setLineWidth(0.25f);          // 10 pixels
  Node* box = sliceableBox("Box", {0, 3});  // pixels 60..140 x 280..360
  auto* outline = box->addComponent<ColliderOutline>();
  outline->setColor(kYellow);
  outline->setLineWidth(0);
  pointerFrame(px({-3, -2}), true, false);
  pointerFrame(px({3, -2}), false, false);
  auto held = frame("swipe");
  ASSERT_TRUE(held);
  EXPECT_TRUE(near(at(*held, 100, 120), kGreen)) << "the swipe line at y = -2";
  EXPECT_TRUE(near(at(*held, 100, 130), kBack)) << "the line is 10 pixels wide";
  EXPECT_TRUE(near(at(*held, 61, 300), kBlue)) << "width 0: no outline over the picture's edge";

  outline->setLineWidth(0.1f);
  controller->setEnabled(false);
  auto after = frame("outline");
  ASSERT_TRUE(after);
  EXPECT_TRUE(near(at(*after, 100, 120), kBack)) << "a cancelled swipe shows no line";
  EXPECT_TRUE(near(at(*after, 60, 300), kYellow)) << "the outline on the box's left edge";
  EXPECT_TRUE(near(at(*after, 100, 281), kYellow)) << "and on its bottom edge";
}

TEST_F(SlicedPicture, TheSwipeLineStandsOutOnLightAndDarkPicturesAlike) {
  // With its default look, a light core over a dark edge: across the line some pixel differs
  // clearly in brightness from whatever lies under it.
  auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  struct Under {
    const char* what;
    Color colour;
  };
  auto* controller = Node::create("cutObjects")->addComponent<SlicerController>();
  Camera* camera = Camera::main();
  for (Under u :
       {Under{"white", {1, 1, 1, 1}}, Under{"black", {0, 0, 0, 1}},
        Under{"cream", {0.98f, 0.93f, 0.82f, 1}}, Under{"brown", {0.55f, 0.33f, 0.18f, 1}},
        Under{"grey", {0.5f, 0.5f, 0.5f, 1}}, Under{"sky", {0.56f, 0.83f, 0.96f, 1}}}) {
    camera->setBackgroundColor(u.colour);
    pointerFrame(px({-3, -2}), true, false);
    pointerFrame(px({3, -2}), false, false);
    ASSERT_TRUE(controller->swiping());
    auto f = frame(std::string("swipe_on_") + u.what);
    ASSERT_TRUE(f);
    float most = 0;
    for (int y = 110; y <= 130; ++y)
      most = std::max(most, std::fabs(luma(at(*f, 100, y)) - luma(u.colour)));
    EXPECT_GT(most, 0.45f) << "on " << u.what;
    EXPECT_TRUE(near(at(*f, 100, 135), u.colour)) << "no wider than its edge, on " << u.what;
    pointerFrame(px({3, -2}), false, true);
  }
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

TEST_F(SlicedPicture, TexturedPolygonDrawsOnlyItsPartAndRefusesMismatchedData) {
  Node* n = Node::create("Tri");
  auto* r = n->addComponent<SpriteRenderer>();
  r->setSprite("quadrants");
  // The lower-left triangle of the picture: blue at its bottom left, nothing top right.
  r->setPolygon({{-1, -1}, {1, -1}, {-1, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2});
  struct Bad {
    const char* what;
    std::vector<Vec2> points, uvs;
    std::vector<int> triangles;
  } bad[] = {
      {"fewer uvs than points", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {0, 1, 2}},
      {"index out of range", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 3}},
      {"negative index", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {0, -1, 2}},
      {"not whole triangles", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1}},
      {"no triangles", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, {}},
  };
  for (const Bad& b : bad) {
    errors.clear();
    r->setPolygon(b.points, b.uvs, b.triangles);
    EXPECT_EQ(errors.size(), 1u) << b.what;
    EXPECT_EQ(r->polygonTriangles(), (std::vector<int>{0, 1, 2})) << b.what << ": kept";
  }
  auto f = frame("triangle");
  ASSERT_TRUE(f);
  EXPECT_TRUE(near(at(*f, 70, 170), kBlue));
  EXPECT_TRUE(near(at(*f, 130, 230), kBack)) << "outside the triangle";
  EXPECT_TRUE(near(at(*f, 70, 220), kRed)) << "inside, the picture's top left";
  r->clearPolygon();
  auto whole = frame("whole");
  EXPECT_TRUE(near(at(*whole, 130, 230), kGreen));
}

}  // namespace
}  // namespace fl::test
