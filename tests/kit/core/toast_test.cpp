// The kit's toast: its text, font resource and bar on "Canvas", and its end after three seconds of
// kit timer time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

// Calls LmUtils::showMsg and inspects the node it returns: parent, bar image, "Text" child and
// lifetime. The fixture supplies what a toast needs, an active node named "Canvas" and a screen
// size, while the font file is installed only by the test that wants it. Lifetime tests hold
// toasts through fl::Ref, which turns false once the node is destroyed, so they can ask about a
// toast that is already gone.
class Toast : public KitTest {
 protected:
  Toast() {
    canvas = fl::Node::create("Canvas");
    fl::application::setScreenSize(1080, 1920);
  }
  /// A font file installed as the toast's resource; returns its path.
  std::string installFont() {
    // The stream does not create missing folders, so they come first. The content is no real font;
    // the test compares just the path.
    std::filesystem::create_directories(dir() + "/res/Fonts");
    std::string file = dir() + "/res/Fonts/SIMHEI.ttc";
    std::ofstream(file) << "font";
    return file;
  }
  static fl::Text* textOf(fl::Node* toast) {
    // A missing toast or child yields null, so the caller's ASSERT_NE reports it instead of
    // crashing here.
    fl::Node* line = toast ? toast->find("Text") : nullptr;
    return line ? line->getComponent<fl::Text>() : nullptr;
  }
  /// Steps frames of `dt` seconds.
  void steps(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }
  fl::Node* canvas = nullptr;
};

TEST_F(Toast, ShowsItsTextInWhiteOnABlackBarInTheFontResource) {
  std::string font = installFont();
  fl::Node* toast = LmUtils::showMsg("金币不足");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->parent(), canvas);
  EXPECT_EQ(toast->localPosition(), fl::Vec3(0, 0, 0));
  auto* bar = toast->getComponent<fl::Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->color(), (fl::Color{0, 0, 0, 1}));
  fl::Text* text = textOf(toast);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "金币不足");
  EXPECT_EQ(text->font(), font) << "the toast draws with Fonts/SIMHEI, not the default font";
  EXPECT_EQ(text->fontSize(), 45);
  EXPECT_EQ(text->color(), (fl::Color{1, 1, 1, 1}));
  EXPECT_EQ(text->alignment(), fl::Text::Alignment::MiddleCenter);
}

TEST_F(Toast, WithoutTheFontResourceTheDefaultFontDrawsItAfterAnErrorLine) {
  fl::Text* text = textOf(LmUtils::showMsg("hello"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->font(), fl::Text::defaultFont());
  EXPECT_TRUE(log.has("E:Kit toast: no font resource Fonts/SIMHEI; the default font draws it"));
}

TEST_F(Toast, BarWidthFollowsTheScreenOrientation) {
  struct Case {
    int w, h;
    fl::Vec2 size;
  };
  // A screen wider than it is high gets 70% of its width, 1920 * 0.7 = 1344; otherwise the bar
  // spans the full width. The square case pins equality to the full-width side.
  for (const Case& c :
       {Case{1080, 1920, {1080, 80}}, Case{1920, 1080, {1344, 80}}, Case{720, 720, {720, 80}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    fl::application::setScreenSize(c.w, c.h);
    fl::Node* toast = LmUtils::showMsg("x");
    ASSERT_NE(toast, nullptr);
    fl::Vec2 size = toast->getComponent<fl::RectTransform>()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
  }
}

TEST_F(Toast, GoesAwayAfterThreeSecondsOfKitTimerTimeAndToastsStack) {
  fl::Ref<fl::Node> first(LmUtils::showMsg("one"));
  steps(60, 1.0f / 60);  // 1 s
  fl::Ref<fl::Node> second(LmUtils::showMsg("two"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->localPosition(), second->localPosition()) << "stacked at the same place";
  // Frame counts add up: 60 + 110 = 170 frames put the first toast at 2.83 s, and 12 more at 3.03
  // s. The second started at frame 60, so it is 2.03 s old then and passes three seconds during
  // the last 60 frames.
  steps(110, 1.0f / 60);  // 2.83 s
  EXPECT_TRUE(first) << "still up before its three seconds";
  steps(12, 1.0f / 60);  // 3.03 s
  EXPECT_FALSE(first) << "gone once three seconds have passed";
  EXPECT_TRUE(second);
  steps(60, 1.0f / 60);
  EXPECT_FALSE(second);
  EXPECT_TRUE(canvas->children().empty());
}

TEST_F(Toast, ScaledTimeHoldsItLonger) {
  world.setTimeScale(0.5f);
  fl::Ref<fl::Node> toast(LmUtils::showMsg("slow"));
  steps(5 * 60, 1.0f / 60);  // 5 s of frames, 2.5 s of kit timer time
  EXPECT_TRUE(toast);
  // One more second of frames adds 0.5 s of scaled time and brings the toast to its three seconds.
  steps(60, 1.0f / 60);
  EXPECT_FALSE(toast);
}

TEST_F(Toast, WithoutAnActiveCanvasNothingIsShown) {
  // Lookup by name passes over inactive nodes, so a disabled canvas counts as none and showMsg
  // returns null.
  canvas->setActive(false);
  EXPECT_EQ(LmUtils::showMsg("lost"), nullptr);
  EXPECT_TRUE(log.has("E:Kit toast \"lost\": no node \"Canvas\"; not shown"));
}

}  // namespace
}  // namespace kit::test
