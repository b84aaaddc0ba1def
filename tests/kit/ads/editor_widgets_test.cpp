// The editor's agent and the kit's widgets: templates, placement, the screen ratio, clicks,
// instant rewards and the drop-in banner and interstitial components.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/node.h"
#include "engine/core/node_template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "kit/ads/bannerad.h"
#include "kit/ads/native_ad_widgets.h"
#include "kit/core/kit_widget.h"

namespace kit::test {
namespace {

// Builds a root with the given size and component, plus the two buttons that click() looks up by
// name. The name and type are pasted in unescaped, so they must not contain quotes or backslashes.
std::shared_ptr<fl::NodeTemplate> widgetTemplate(const char* name, const char* type, int w, int h) {
  std::string json = std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "RectTransform", "sizeDelta": [)" +
                     std::to_string(w) + ", " + std::to_string(h) + R"(]}, {"type": ")" + type +
                     R"("}],
      "children": [
        {"name": "BtnClose", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "BtnDownLoad", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]})";
  return fl::NodeTemplate::parse(json, name);
}

class EditorWidgets : public AdsTest {
 protected:
  // The component types are registered before the templates that name them are parsed. The canvas
  // must exist as well, because widgets shown without a parent are placed under it.
  EditorWidgets() {
    fl::registerUiComponents();
    registerKitComponents();
    canvas = fl::Node::create("Canvas");
    canvas->addComponent<fl::Canvas>();
  }
  void start(const std::string& section = R"({"is_privacy": true, "is_more_game": true})") {
    startEditor(section);
    LmUtils& kit = *LmUtils::instance;
    // The templates belong to the kit instance, so they can be set only after startEditor has
    // created it and must be set again after each start.
    kit.nativeBannerAdPrefabs = widgetTemplate("Banner", "NativeBannerAd", 1080, 200);
    kit.nativeIntersitialAdPrefabs = widgetTemplate("Inter", "NativeIntersititialAd", 800, 1000);
    kit.nativeIconAdPrefabs = widgetTemplate("Icon", "NativeIconAd", 200, 200);
    kit.moreGamesWidgetPrefabs = widgetTemplate("MoreGames", "MoreGameWidget", 200, 200);
    kit.privacyWidgetPrefabs = widgetTemplate("Privacy", "PrivacyWidget", 200, 200);
  }
  // ASSERT_NE returns from this helper alone, so after a failure the calling test carries on.
  static void click(fl::Node* widget, const char* button) {
    ASSERT_NE(widget, nullptr);
    widget->find(button)->getComponent<fl::Button>()->click();
  }
  fl::Node* canvas = nullptr;
};

TEST(ScreenRatio, WholeQuotientsOfTheDesignSize) {
  struct Case {
    int w, h;
    float ratio;
  };
  // In portrait the width is divided by 1080 and cut to a whole number: 2159 gives 1 and 2160
  // gives 2. The landscape cases fit whole multiples of 1920 times 0.7, so 3840 gives 1.4.
  // Anything narrower than the design gives 0.
  for (const Case& c : {Case{720, 1280, 0}, Case{1080, 1920, 1}, Case{2159, 3000, 1},
                        Case{2160, 3840, 2}, Case{1280, 720, 0}, Case{1920, 1080, 0.7f},
                        Case{3839, 2000, 0.7f}, Case{3840, 2160, 1.4f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(LmUtils::screenRatio(c.w, c.h), c.ratio);
  }
}

TEST_F(EditorWidgets, PlacementFromTheParentsEdges) {
  start();
  struct Case {
    const char* name;
    float left, top, right, bottom, scale;
    fl::Vec3 expected;
  };
  // The canvas is 1080 x 1920, so its edges lie at 540 and 960 from the centre, and -1 leaves a
  // side unset. In the first case half the scaled widget is 80: x is -540 + 0 + 80 = -460 and y is
  // 960 - 400 - 80 = 480. In the second, y is -960 + 300 + 100 = -560.
  const Case cases[] = {
      {"left and top", 0, 400, -1, -1, 0.8f, {-460, 480, 0}},
      {"right and bottom", -1, -1, 0, 300, 1, {440, -560, 0}},
      {"top wins over bottom, left over right", 10, 0, 10, 10, 1, {-430, 860, 0}},
      {"nothing set: centred", -1, -1, -1, -1, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fl::Node* node = fl::Node::create("W");
    node->addComponent<fl::RectTransform>()->setSizeDelta({200, 200});
    // The record names no parent, so placement has to find the canvas by itself.
    LmAdParame record(nullptr, c.left, c.top, c.right, c.bottom, c.scale);
    LmUtils::setNodeTransform(node, record);
    EXPECT_EQ(node->parent(), canvas);
    EXPECT_EQ(record.parent.get(), canvas) << "written back into the record";
    EXPECT_FLOAT_EQ(node->localPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(node->localPosition().y, c.expected.y);
    EXPECT_FLOAT_EQ(node->localScale().x, c.scale);
  }
}

TEST_F(EditorWidgets, RewardIsGrantedBeforeTheRequestReturns) {
  start();
  bool rewarded = false;
  manager().showReardVideoAd(
      std::make_shared<RewardVideoCallBack>([&] { rewarded = true; }, [](std::string) {}));
  // No frame is stepped: the editor calls the callback inside the request, where Android waits for
  // a host message. Whatever the callback uses must be ready before the call.
  EXPECT_TRUE(rewarded);
}

TEST_F(EditorWidgets, BannerSitsAtTheBottomAndIsRebuiltByItsRefresh) {
  start(R"({"banner_refresh_time": 5})");
  manager().showBannerAd(1);
  fl::Node* first = LmUtils::instance->_nativeBannerAd.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), canvas);
  EXPECT_FLOAT_EQ(first->localPosition().y, -(960 - 100)) << "ratio 1 at 1080 x 1920";
  // One refresh period passes, and the banner node is replaced by a new one.
  seconds(5);
  fl::Node* second = LmUtils::instance->_nativeBannerAd.get();
  ASSERT_NE(second, nullptr);
  // The old pointer is only compared, not read, because its node has been replaced by now.
  EXPECT_NE(second, first);
  manager().hideBannerAd();
  // Hiding takes effect once a frame has passed, after which the kit's handle reads null.
  seconds(0.25f);
  EXPECT_EQ(LmUtils::instance->_nativeBannerAd.get(), nullptr);
  // Two more refresh periods would bring the banner back if hiding had left the timer running.
  seconds(10);
  EXPECT_EQ(LmUtils::instance->_nativeBannerAd.get(), nullptr) << "the refresh stopped";
}

// The banner's lower edge rests on the screen's whatever the ratio; a narrow screen (ratio 0)
// draws it at scale 1 and keeps it whole, instead of half below the edge.
TEST_F(EditorWidgets, BannerRestsOnTheLowerEdgeAtEveryScreenWidth) {
  struct Case {
    int w, h;
    float scale;
  };
  for (const Case& c :
       {Case{720, 1280, 1}, Case{1080, 1920, 1}, Case{2160, 3840, 2}, Case{1920, 1080, 0.7f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The size is set before the start and the request, so the kit and the canvas both work with
    // this case's screen.
    fl::application::setScreenSize(c.w, c.h);
    start();
    manager().showBannerAd(1);
    fl::Node* banner = LmUtils::instance->_nativeBannerAd.get();
    ASSERT_NE(banner, nullptr);
    // The height is read from the canvas, because it need not equal the screen's height in pixels
    // or 1920.
    float canvasHeight = fl::RectTransform::rectOf(*canvas).size.y;
    EXPECT_FLOAT_EQ(banner->localScale().y, c.scale);
    // The template is 200 high, so half of it is 100 times the scale. At scale 2 the centre must
    // lie 200 above the lower edge.
    EXPECT_FLOAT_EQ(banner->localPosition().y - c.scale * 100, -canvasHeight / 2)
        << "the lower edge on the canvas's";
    manager().hideBannerAd();
    // Lets the hidden banner go before the next case starts the kit again.
    seconds(0.25f);
  }
  fl::application::setScreenSize(1080, 1920);
}

TEST_F(EditorWidgets, InterstitialClosesItselfAndDownloadOnlyLogs) {
  start();
  manager().showIntersititialAd(6);
  fl::Node* inter = LmUtils::instance->_nativeIntersitialAd.get();
  ASSERT_NE(inter, nullptr);
  EXPECT_EQ(inter->localPosition().y, 0);
  click(inter, "BtnDownLoad");
  EXPECT_TRUE(log.has("I:[LmCommon]:NativeIntersititialAd btnName >>>BtnDownLoad"));
  EXPECT_TRUE(log.has("I:[LmCommon]:点击了原生插屏广告"));
  // A frame passes so that a close caused by the download click would show; the same wait after
  // BtnClose does remove the node.
  world.step(0.1f);
  EXPECT_NE(LmUtils::instance->_nativeIntersitialAd.get(), nullptr);
  click(inter, "BtnClose");
  world.step(0.1f);
  EXPECT_EQ(LmUtils::instance->_nativeIntersitialAd.get(), nullptr);
}

TEST_F(EditorWidgets, IconIsPlacedByItsRecordAndLogsClicksOnTheEngineLog) {
  start(R"({"native_icon_refresh_time": 8})");
  LmAdParame record(nullptr, 0, 400, -1, -1, 0.8f);
  manager().showNativeIconAd(record);
  fl::Node* icon = LmUtils::instance->_nativeIconAd.get();
  ASSERT_NE(icon, nullptr);
  // With left 0 and scale 0.8 the icon's centre is at -540 + 80 = -460, as for the first placement
  // case.
  EXPECT_FLOAT_EQ(icon->localPosition().x, -460);
  click(icon, "BtnDownLoad");
  // This line has no [LmCommon] mark, while the click line after it has one. Both come from the
  // same click.
  EXPECT_TRUE(log.has("I:NativeIcon btnName >>>BtnDownLoad"));
  EXPECT_TRUE(log.has("I:[LmCommon]:点击了原生悬浮ICON广告"));
  seconds(8);
  // The refresh builds a new node, so a pointer to the icon must not be kept across a period.
  EXPECT_NE(LmUtils::instance->_nativeIconAd.get(), icon) << "rebuilt at each refresh";
  manager().hideNativeIcon();
  seconds(0.25f);
  EXPECT_EQ(LmUtils::instance->_nativeIconAd.get(), nullptr);
}

TEST_F(EditorWidgets, MissingTemplatesReturnNull) {
  start();
  LmUtils& kit = *LmUtils::instance;
  // start() has just set these templates, so they are cleared afterwards. The create methods then
  // have to return null instead of a node.
  kit.nativeBannerAdPrefabs = kit.nativeIntersitialAdPrefabs = kit.nativeIconAdPrefabs = nullptr;
  EXPECT_EQ(kit.createNativeBanner(), nullptr);
  EXPECT_TRUE(log.has("I:[LmCommon]:原生Banner预制体不存在！"));
  EXPECT_EQ(kit.createNativeIntersitial(), nullptr);
  EXPECT_TRUE(log.has("I:[LmCommon]:原生插屏预制体不存在！"));
  EXPECT_EQ(kit.createNativeIcon(LmAdParame()), nullptr);
}

TEST_F(EditorWidgets, PrivacyAndMoreGamesFollowTheirSwitchesAndCallTheTool) {
  // Replaces the default section: is_privacy is absent, which counts as switched off, while more
  // games stays on.
  start(R"({"is_more_game": true})");
  LmAdParame record(nullptr, -1, -1, 0, 300, 1);
  LmUtils::showPrivacyWidget(&record);
  EXPECT_TRUE(log.has("I:[LmCommon]:配置中没有is_privacy参数！"));
  EXPECT_TRUE(log.has("I:[LmCommon]:warn:用户协议挂件组件不显示！"));
  EXPECT_EQ(LmUtils::_privacyWidget.get(), nullptr);
  // A null record is reported in the log and shows nothing.
  LmUtils::showMoreGamesWidget(nullptr);
  EXPECT_TRUE(log.has("I:[LmCommon]:erro , 传入节点的参数异常"));
  LmUtils::showMoreGamesWidget(&record);
  fl::Node* first = LmUtils::_moreGamesWidget.get();
  ASSERT_NE(first, nullptr);
  // Right 0 puts the centre at 540 - 100 = 440.
  EXPECT_FLOAT_EQ(first->localPosition().x, 440);
  LmUtils::showMoreGamesWidget(&record);
  world.step(0.1f);
  EXPECT_NE(LmUtils::_moreGamesWidget.get(), first) << "showing again replaces the copy";
  // The handle is read again here, because the first copy has been replaced.
  click(LmUtils::_moreGamesWidget.get(), "BtnDownLoad");
  EXPECT_TRUE(log.has("I:[LmCommon]:点击了更多游戏挂件"));
  LmUtils::hideMoreGamesWidget();
  world.step(0.1f);
  EXPECT_EQ(LmUtils::_moreGamesWidget.get(), nullptr);
}

TEST_F(EditorWidgets, DropInComponentsRequestWhenEnabled) {
  start();
  fl::Node* screen = fl::Node::create("Screen");
  // The node is inactive while the components are added, so pos is set before they are enabled. On
  // an active node the request could go out with the default pos.
  screen->setActive(false);
  screen->addComponent<bannerad>()->pos = 4;
  screen->addComponent<insterad>()->pos = 6;
  screen->setActive(true);
  // Both widgets exist without a frame being stepped: activating the node makes the requests at
  // once.
  EXPECT_NE(LmUtils::instance->_nativeBannerAd.get(), nullptr);
  EXPECT_NE(LmUtils::instance->_nativeIntersitialAd.get(), nullptr);
  // Deactivating the node also takes the banner away, so the banner lasts no longer than the
  // screen that asked for it.
  screen->setActive(false);
  world.step(0.1f);
  EXPECT_EQ(LmUtils::instance->_nativeBannerAd.get(), nullptr);
}

}  // namespace
}  // namespace kit::test
