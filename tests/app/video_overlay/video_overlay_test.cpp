// The on-screen pretend video in the shop: a video-unlock card opens the overlay above the
// screens; its close button appears only after a few seconds, closing then unlocks nothing, and
// taking the reward once the video is over unlocks the card. Android plays the built game headless
// with the overlay asked for by the host configuration; the mini-game boots the game in a test
// world (its bundles and server login take real time, which a scripted headless run does not wait
// for).
#include "app/video_overlay.h"

#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "tests/game/screens/kit_screens_fixture.h"
#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

const std::string kShop = "Root/UICanvas/SkinUI";
const std::string kLady = kShop + "/lists/toiletList/toilet3";  // unlocked by a video
const std::string kTip = "Root/UICanvas/TipsUI/tipTex";
const std::string kOverlay = "VideoOverlay";
const std::string kReward = "VideoOverlay/Panel/BtnReward";
// Screen pixels (origin bottom left) on the default 1080 x 1920 screen.
const fl::Vec2 kClosePoint{120, 1740};
const fl::Vec2 kRewardPoint{540, 360};
const fl::Vec2 kShopBackPoint{99, 1830};  // the shop's back button, under the overlay

std::string event(int frame, const std::string& body) {
  return R"({"frame": )" + std::to_string(frame) + ", " + body + "}";
}
std::string tap(int frame, fl::Vec2 at) {
  std::string where =
      R"("screen": [)" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + "]";
  return event(frame, R"("pointer": "down", )" + where) + "," +
         event(frame + 1, R"("pointer": "up", )" + where);
}

GameDump readDump(const std::filesystem::path& file, const std::string& output) {
  std::ifstream in(file);
  GameDump d;
  d.doc = nlohmann::json::parse(in, nullptr, false);
  d.output = output;
  return d;
}

TEST(AndroidVideoOverlay, ClosingEarlyUnlocksNothingAndWatchingToTheEndUnlocksTheCard) {
  fl::test::TempFolder folder{"flushline-overlay"};
  std::string hostConfig = (folder.path() / "host.json").string();
  std::ofstream(hostConfig) << R"({"android": {"local_config": {"is_privacy": true},)"
                            << R"( "video": {"code": 1, "msg": "ok", "overlay": true}}})";
  auto up = folder.path() / "up.json", early = folder.path() / "early.json",
       closed = folder.path() / "closed.json";
  // The video opens at frame 6; its close button shows from 3 s (frame 186) on and takes a tap
  // once it has been on screen a moment (18 frames), as its reward button at the end does.
  std::string events =
      event(3, R"("press": "btnSkinShop")") + "," + event(4, R"("press": "BtnToiletPage")") + "," +
      event(6, R"("click": ")" + kLady + R"(")") + "," +
      event(8, R"("dump": ")" + up.string() + R"(")") + "," + tap(10, kShopBackPoint) + "," +
      tap(13, kClosePoint) + "," + event(16, R"("dump": ")" + early.string() + R"(")") + "," +
      tap(210, kClosePoint) + "," + event(213, R"("dump": ")" + closed.string() + R"(")") + "," +
      event(215, R"("click": ")" + kLady + R"(")") + "," + tap(540, kRewardPoint) + "," +
      event(543, R"("quit": true)");
  GameDump end = fl::test::playGame(
      folder.path(), events,
      "--kit on --platform android --lang en --set hasSignDays=int:7 --host-config " + hostConfig);
  ASSERT_TRUE(end.valid()) << end.output;

  GameDump shown = readDump(up, end.output);
  ASSERT_TRUE(shown.valid()) << end.output;
  EXPECT_TRUE(shown.shown(kOverlay)) << end.output;
  EXPECT_EQ(shown.field("VideoOverlay/Panel/Title", "text"), "Video ad") << "the player's language";
  EXPECT_EQ(shown.field("VideoOverlay/Panel/Countdown", "text"), "Reward in 5 s");
  EXPECT_EQ(shown.field("VideoOverlay/Panel/Ring/Seconds", "text"), "5");
  EXPECT_FALSE(shown.shown("VideoOverlay/Panel/BtnClose")) << "no close in the first seconds";
  EXPECT_FALSE(shown.shown(kReward)) << "no reward before the video is over";
  EXPECT_TRUE(shown.shown(kShop));
  std::string before = shown.setting("ownToilets");

  GameDump tooEarly = readDump(early, end.output);
  ASSERT_TRUE(tooEarly.valid());
  EXPECT_TRUE(tooEarly.shown(kOverlay)) << "a tap where the close button will be does nothing";
  EXPECT_TRUE(tooEarly.shown(kShop)) << "the press on the black did not reach the back button";

  GameDump afterClose = readDump(closed, end.output);
  ASSERT_TRUE(afterClose.valid());
  EXPECT_EQ(afterClose.node(kOverlay), nullptr) << "the overlay removes itself";
  EXPECT_TRUE(afterClose.shown(kShop));
  EXPECT_EQ(afterClose.setting("ownToilets"), before) << "closed early: no unlock";
  EXPECT_EQ(afterClose.field(kTip, "text"), "Video reward failed");
  EXPECT_NE(end.output.find(R"(rewardVideoAdCallBack({"code":0,"msg":"closed"}))"),
            std::string::npos);

  EXPECT_EQ(end.node(kOverlay), nullptr);
  EXPECT_EQ(end.setting("ownToilets"), "\"1_3\"") << "watched to the end: the card unlocks";
  EXPECT_EQ(end.field(kTip, "text"), "Get new skin");
  EXPECT_NE(end.output.find(R"(rewardVideoAdCallBack({"code":1,"msg":"ok"}))"), std::string::npos);
}

class WeChatVideoOverlay : public flushline::kittest::KitScreens {
 protected:
  /// The mini-game against the local server, with the overlay asked for by the host
  /// configuration, booted into the shop's toilet tab with the rewarded video loaded.
  void openShop() {
    flushline::tools::AnalyticsServerOptions so;
    so.appData = R"({"show_log_to_console": true})";
    std::string error;
    server = flushline::tools::AnalyticsServer::start(so, 0, error);
    ASSERT_TRUE(server) << error;
    fl::app::Options o;
    o.kit = true;
    o.platform = "wechat";
    o.analyticsUrl = server->baseUrl();
    std::filesystem::create_directories(folder);
    o.hostConfig = (folder / "host.json").string();
    std::ofstream(o.hostConfig) << R"({"wechat": {"video": {"overlay": true, "load_delay": 0.1}}})";
    fl::application::setPlatform(fl::RuntimePlatform::WeChat);
    fl::application::setSystemLanguage("en");
    ASSERT_TRUE(fl::app::setUpKit(o, world));
    bootWithKit();
    ASSERT_TRUE(waitUntil([this] { return !logWith("reward video OnLoad").empty(); }));
    ASSERT_TRUE(fl::ui::pressHandler("btnSkinShop"));
    step();
    ASSERT_TRUE(fl::ui::pressHandler("BtnToiletPage"));
    step();
  }
  void tapAt(fl::Vec2 at) {
    finger.frame(at, true, false);
    finger.frame(at, false, true);
  }
  bool owned(int toilet) const {
    std::string own = fl::StoredSettings::current().getString("ownToilets", "");
    return ("_" + own + "_").find("_" + std::to_string(toilet) + "_") != std::string::npos;
  }
  static fl::Node* overlay() { return fl::Node::findActive(kOverlay); }
  std::string tip() const {
    fl::Node* n = fl::Node::findActive(kTip);
    auto* t = n ? n->getComponent<fl::Text>() : nullptr;
    return t ? t->text() : "";
  }
};

TEST_F(WeChatVideoOverlay, ClosingEarlyUnlocksNothingAndWatchingToTheEndUnlocksTheCard) {
  openShop();
  ASSERT_FALSE(owned(3));
  ASSERT_TRUE(fl::ui::clickButton(kLady));
  step(2);
  ASSERT_TRUE(overlay()) << "the show asked the overlay";
  EXPECT_FALSE(fl::Node::findActive(kReward));
  tapAt(kShopBackPoint);
  EXPECT_TRUE(fl::Node::findActive(kShop)) << "the press on the black did not reach the shop";
  tapAt(kClosePoint);
  EXPECT_TRUE(overlay()) << "no close button in the first seconds";

  step(200);  // the close button shows at 3 s and takes a tap a moment later
  tapAt(kClosePoint);
  step(2);
  EXPECT_FALSE(overlay());
  EXPECT_FALSE(owned(3)) << "closed early: no unlock";
  EXPECT_EQ(logWith("reward videoAd close:False").size(), 1u);
  EXPECT_EQ(tip(), "Video reward failed");

  step(30);  // the platform loads the next video after a close
  ASSERT_TRUE(fl::ui::clickButton(kLady));
  step(2);
  ASSERT_TRUE(overlay());
  step(299);
  EXPECT_TRUE(fl::Node::findActive(kReward)) << "the video lasts 5 s";
  step(20);
  tapAt(kRewardPoint);
  step(2);
  EXPECT_FALSE(overlay());
  EXPECT_TRUE(owned(3)) << "watched to the end: the card unlocks";
  EXPECT_EQ(logWith("reward videoAd close:True").size(), 1u);
}

using OverlayOverLevel = flushline::gametest::DrawPath;

// The draw-path mode reads the pointer itself: under the overlay it sees no press, so the hint
// drawn there draws nothing; once the video is closed the same strokes win the level.
TEST_F(OverlayOverLevel, StrokesUnderTheOverlayDrawNothing) {
  play(1);
  std::vector<bool> answers;
  fl::app::VideoOverlay::show([&answers](bool finished) { answers.push_back(finished); }, 120);
  step();
  ASSERT_TRUE(fl::app::VideoOverlay::up());
  for (auto& line : hint()) draw(line);
  EXPECT_FALSE(untilResult()) << "no line was drawn under the overlay";

  while (!fl::Node::findActive("VideoOverlay/Panel/BtnClose")) step();
  ASSERT_TRUE(fl::ui::clickButton("VideoOverlay/Panel/BtnClose"));
  EXPECT_EQ(answers, std::vector<bool>{false});
  step();
  EXPECT_FALSE(fl::app::VideoOverlay::up());
  for (auto& line : hint()) draw(line);
  EXPECT_TRUE(untilResult());
}

// The video runs in unscaled time, so a game that slows or stops time still gets its reward
// button after 5 s; the reward button does nothing before, the close button nothing in the
// first 3 s. The ring and the bar fill together around the seconds left.
TEST_F(OverlayOverLevel, TheVideoRunsInUnscaledSeconds) {
  play(1);
  std::vector<bool> answers;
  fl::app::VideoOverlay* overlay =
      fl::app::VideoOverlay::show([&answers](bool finished) { answers.push_back(finished); });
  world.setTimeScale(0);
  step(150);
  auto amount = [](const char* path) {
    return fl::Node::findActive(path)->getComponent<fl::Image>()->fillAmount();
  };
  EXPECT_NEAR(amount("VideoOverlay/Panel/Bar/Fill"), 0.5f, 0.01f);
  EXPECT_NEAR(amount("VideoOverlay/Panel/Ring/Fill"), 0.5f, 0.01f);
  auto* seconds = fl::Node::findActive("VideoOverlay/Panel/Ring/Seconds")->getComponent<fl::Text>();
  EXPECT_EQ(seconds->text(), "3");
  EXPECT_FALSE(fl::Node::findActive(kReward));
  EXPECT_FALSE(fl::ui::pressHandler("BtnVideoReward")) << "hidden until the video is over";
  EXPECT_FALSE(fl::ui::pressHandler("BtnVideoClose")) << "hidden for the first 3 s";
  step(31);
  EXPECT_TRUE(overlay->closable());
  EXPECT_TRUE(fl::Node::findActive("VideoOverlay/Panel/BtnClose"));
  step(119);
  EXPECT_TRUE(overlay->full());
  ASSERT_TRUE(fl::ui::pressHandler("BtnVideoReward"));
  EXPECT_EQ(answers, std::vector<bool>{true});
  world.setTimeScale(1);
  step();
  EXPECT_FALSE(fl::Node::findActive(kOverlay));
  EXPECT_TRUE(answers.size() == 1) << "one answer, also when the node goes";
}

// Closing once the video is over counts as watched to the end; closing before gives nothing.
TEST_F(OverlayOverLevel, TheCloseButtonPaysOnlyOnceTheVideoIsOver) {
  play(1);
  std::vector<bool> answers;
  auto record = [&answers](bool finished) { answers.push_back(finished); };
  fl::app::VideoOverlay::show(record, 4);
  step(181);
  ASSERT_TRUE(fl::ui::pressHandler("BtnVideoClose"));
  step();
  fl::app::VideoOverlay::show(record, 4);
  step(241);
  ASSERT_TRUE(fl::ui::pressHandler("BtnVideoClose"));
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// The texts are the player's: the game's language while a game runs.
TEST_F(OverlayOverLevel, TheTextsAreInTheGamesLanguage) {
  play(1);
  struct Case {
    flushline::Language language;
    const char* title;
    const char* countdown;
    const char* reward;
  };
  for (const Case& c :
       {Case{flushline::Language::Chinese, "视频广告", "5 秒后可领取奖励", "领取奖励"},
        Case{flushline::Language::English, "Video ad", "Reward in 5 s", "Get reward"}}) {
    gm->language = c.language;
    fl::app::VideoOverlay* overlay = fl::app::VideoOverlay::show(nullptr);
    fl::Node* panel = overlay->node()->find("Panel");
    auto text = [panel](const char* path) {
      return panel->find(path)->getComponent<fl::Text>()->text();
    };
    EXPECT_EQ(text("Title"), c.title);
    EXPECT_EQ(text("Countdown"), c.countdown);
    EXPECT_EQ(text("BtnReward/Label"), c.reward);
    overlay->close(false);
    step();
  }
}

}  // namespace
