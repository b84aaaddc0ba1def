// The screens' ads with the kit on, per flavour: the shop's and the sign-in's banner and
// interstitial (on Android the interstitial only under its configuration flags, on the mini-game
// always, in the editor nothing), the mini-game's custom ads of the in-game and result screens
// and their hides, the editor shop's instant video unlocks, and the toast in the booted game.
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/assets/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/sign_ui.h"
#include "game/screens/skin_ui.h"
#include "game/screens/tips_ui.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/lm_ad_parame.h"
#include "tests/game/screens/kit_screens_fixture.h"

namespace flushline::kittest {
namespace {

using Json = nlohmann::ordered_json;

// A screen with its own banner and interstitial, opened from the menu and closed back to it.
enum class Screen { shop, shopToiletTab, signIn };

const char* name(Screen s) {
  return s == Screen::shop ? "shop" : s == Screen::shopToiletTab ? "shop, toilet tab" : "sign-in";
}

class ScreenAds : public KitScreens {
 protected:
  /// Opens `screen` from the menu (the toilet tab after the shop opened).
  void open(Screen screen) {
    if (screen == Screen::signIn) {
      ui->mainUI->btnSignUI();
    } else {
      ui->mainUI->btnSkinShop();
      step();
      if (screen == Screen::shopToiletTab) shop()->BtnToiletPage();
    }
    step();
  }
  /// Back to the menu (which asks for its own banner).
  void close(Screen screen) {
    if (screen == Screen::signIn)
      ui->signUI->BtnBack();
    else
      shop()->BtnBack();
    step();
  }
  SkinUI* shop() { return ui->skinUI->node()->getComponent<SkinUI>(); }
  /// The host's banner and interstitial calls: "banner <location>" and "interstitial".
  std::vector<std::string> hostAdCalls() {
    std::vector<std::string> out;
    static const std::regex banner(R"re(^showBanner\("\{\\"location\\":(\d+),)re");
    for (const std::string& call : androidHost()->calls()) {
      std::smatch m;
      if (std::regex_search(call, m, banner))
        out.push_back("banner " + m[1].str());
      else if (call == "showInterstitial()")
        out.push_back("interstitial");
    }
    return out;
  }
  /// The Android local configuration with `flags` switched on (the default ad keys kept).
  static Json androidConfig(const std::vector<std::string>& flags) {
    Json c = {{"app_id", "flushline-android-dev"},
              {"show_log_to_console", true},
              {"first_show_ad_time", 0}};
    for (const std::string& f : flags) c[f] = true;
    return c;
  }
};

TEST_F(ScreenAds, AndroidShowsTheBannerAndTheInterstitialOnlyUnderItsFlag) {
  struct Case {
    Screen screen;
    std::vector<std::string> flags;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> bannerOnly3{"banner 3"}, both3{"banner 3", "interstitial"};
  const std::vector<std::string> bannerOnly2{"banner 2"}, both2{"banner 2", "interstitial"};
  const Case cases[] = {
      {Screen::shop, {}, bannerOnly3},
      {Screen::shop, {"isInterstitial_Toilet"}, both3},
      {Screen::shop, {"isInterstitial_Skin"}, both3},
      {Screen::shop, {"isInterstitial_Sign"}, bannerOnly3},
      {Screen::shopToiletTab,
       {"isInterstitial_Skin"},
       {"banner 3", "interstitial", "banner 3", "interstitial"}},
      {Screen::shopToiletTab, {}, {"banner 3", "banner 3"}},
      {Screen::signIn, {}, bannerOnly2},
      {Screen::signIn, {"isInterstitial_Sign"}, both2},
      {Screen::signIn, {"isInterstitial_Toilet", "isInterstitial_Skin"}, bannerOnly2},
  };
  startKit("android", R"({"app_id": "flushline-android-dev", "isInterstitial_Sign": true})");
  bootWithKit();
  // The host's own local configuration is the kit's: its flag reaches the sign-in.
  androidHost()->clearCalls();
  open(Screen::signIn);
  EXPECT_EQ(hostAdCalls(), both2) << "isInterstitial_Sign from the host's local configuration";
  close(Screen::signIn);
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.screen) + std::string(", flags: ") + androidConfig(c.flags).dump());
    kit::LmUtils::replaceConfig(androidConfig(c.flags));
    androidHost()->clearCalls();
    open(c.screen);
    EXPECT_EQ(hostAdCalls(), c.calls);
    close(c.screen);
  }
}

TEST_F(ScreenAds, EditorShopAndSignInAskForNoAds) {
  startKit("editor");
  bootWithKit();
  ASSERT_FALSE(logWith("展示Banner广告 #location=1").empty())
      << "the menu's banner request is logged in the editor";
  kit::LmUtils::replaceConfig(
      androidConfig({"isInterstitial_Toilet", "isInterstitial_Skin", "isInterstitial_Sign"}));
  for (Screen s : {Screen::shop, Screen::shopToiletTab, Screen::signIn}) {
    SCOPED_TRACE(name(s));
    logLines.clear();
    open(s);
    EXPECT_TRUE(logWith("展示Banner广告").empty());
    EXPECT_TRUE(logWith("展示插屏广告").empty());
    close(s);
  }
  EXPECT_EQ(fl::Node::findActive("Canvas")->find("NativeIntersititialAd(Clone)"), nullptr);
}

TEST_F(ScreenAds, MiniGameAlwaysShowsTheBannerAndTheInterstitialOfLocationTwo) {
  struct Case {
    Screen screen;
    std::vector<std::string> hooks;
  };
  const Case cases[] = {
      {Screen::shop, {"showBepBannerAd:3", "showBepIntersititialAd:2"}},
      {Screen::shopToiletTab,
       {"showBepBannerAd:3", "showBepIntersititialAd:2", "showBepBannerAd:3",
        "showBepIntersititialAd:2"}},
      {Screen::signIn, {"showBepBannerAd:2", "showBepIntersititialAd:2"}},
  };
  startKit("wechat");
  bootWithKit();
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.screen));
    logLines.clear();
    open(c.screen);
    std::vector<std::string> hooks;
    for (const std::string& l : logWith("Bep")) {
      if (has(l, "showBepBannerAd") || has(l, "showBepIntersititialAd"))
        hooks.push_back(l.substr(l.find("showBep")));
    }
    EXPECT_EQ(hooks, c.hooks);
    close(c.screen);
  }
}

// The mini-game's custom ads: each screen shows its locations when it opens and hides the same
// ones when it closes; the result screen of dashHall adds the banner of location 6, that of
// maroonKite hides the banner and leaves it to the moving-button strategy.
class CustomAds : public KitScreens {
 protected:
  /// The locations of the custom-ad hook calls ("show" or "hide") since the last clear.
  std::vector<int> customAds(const std::string& what) {
    std::vector<int> out;
    const std::regex call(what == "show" ? R"re(showBepCustomAd:\{"location":(\d+),)re"
                                         : R"re(hideBepCustomAd:(\d+)$)re");
    for (const std::string& l : logLines) {
      std::smatch m;
      if (std::regex_search(l, m, call)) out.push_back(std::stoi(m[1].str()));
    }
    return out;
  }
};

TEST_F(CustomAds, InGameAndResultScreensShowAndHideTheirLocations) {
  // Each step: the screen that opens shows its locations, the one that closes hides its own.
  struct Case {
    TrueGame game;
    std::vector<int> inGame, result;
    std::vector<std::string> resultBanner;
  };
  const std::vector<int> menu{1, 2};
  const Case cases[] = {
      {TrueGame::maroonKite, {3, 4, 5}, {6, 7, 8}, {"hideBepBannerAd", "showBepBannerAd:6"}},
      {TrueGame::dashHall, {3, 4}, {5, 6}, {"showBepBannerAd:6"}},
  };
  startKit("wechat");
  bootWithKit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game == TrueGame::dashHall ? "dashHall" : "maroonKite");
    gm->trueGame = c.game;
    logLines.clear();
    ui->mainUI->btnStartGamePvP();
    step();
    EXPECT_EQ(customAds("show"), c.inGame) << "the in-game screen's locations, in order";
    EXPECT_EQ(customAds("hide"), menu) << "the menu's";

    logLines.clear();
    for (auto& line : hint()) draw(line);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(customAds("show"), c.result) << "the result screen's locations";
    EXPECT_EQ(customAds("hide"), c.inGame) << "the in-game screen's";
    std::vector<std::string> banner;
    for (const std::string& l : logWith("BepBannerAd"))
      banner.push_back(l.substr(l.find("Bep") - 4));
    EXPECT_EQ(banner, c.resultBanner);
    if (c.game == TrueGame::maroonKite) {
      float lift = kit::LmUtils::adManager->bannerHeight;
      EXPECT_FLOAT_EQ(lift, 325) << "the default banner height and 10";
      EXPECT_FLOAT_EQ(overUI()->nextLevelBtnObj->localPosition().y,
                      overUI()->nextLevelBtnObjZeroPos.y + lift)
          << "without a strategy delay the banner comes at once and moves the button up";
    }

    logLines.clear();
    overUI()->BtnBack();
    step();
    EXPECT_EQ(customAds("show"), menu);
    EXPECT_EQ(customAds("hide"), c.result) << "the result screen hides its own locations";
  }
  // The level reports went out too (and no request is left open for the server's stop).
  EXPECT_TRUE(waitUntil([&] { return levelBodies().size() >= 4; }));
  EXPECT_EQ(levelBodies().size(), 4u) << "a start and a win per level";
}

TEST_F(CustomAds, TheRecordCarriesOnlyItsLocation) {
  startKit("wechat");
  bootWithKit();
  logLines.clear();
  ui->mainUI->btnStartGamePvP();
  step();
  auto shows = logWith("showBepCustomAd:");
  ASSERT_FALSE(shows.empty());
  Json record = Json::parse(shows[0].substr(shows[0].find(':', shows[0].find("showBep")) + 1),
                            nullptr, false);
  ASSERT_TRUE(record.is_object()) << shows[0];
  Json fresh = Json::parse(kit::LmAdParame().ToJson());
  fresh["location"] = 3;
  EXPECT_EQ(record, fresh) << "a fresh record with only the location, no parent";
  EXPECT_TRUE(waitUntil([&] { return levelBodies().size() == 1; })) << "the level start";
}

// Android, and the editor not testing as the mini-game, take the banners but no custom ads.
class NoCustomAds : public CustomAds, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoCustomAds, InGameOrOnTheResultScreen) {
  startKit(GetParam());
  bootWithKit();
  logLines.clear();
  winLevelOne();
  overUI()->BtnBack();
  step();
  ASSERT_FALSE(logWith("展示Banner广告 #location=5").empty()) << "kit lines are logged";
  EXPECT_TRUE(logWith("原生模版广告").empty()) << "no custom ad reaches the ad manager";
}

INSTANTIATE_TEST_SUITE_P(Flavours, NoCustomAds, ::testing::Values("android", "editor"));

// The editor shop with the kit on: a video card goes through the ad manager to the editor's
// agent, which pays at once, so the card turns owned in the same click.
TEST_F(KitScreens, EditorShopVideoCardsUnlockAtOnceThroughTheKit) {
  startKit("editor");
  bootWithKit();
  ui->mainUI->btnSkinShop();
  step();
  auto* shop = ui->skinUI->node()->getComponent<SkinUI>();
  struct Case {
    SkinType kind;
    int id;
  };
  for (Case c : {Case{SkinType::Skin, 4}, Case{SkinType::Toilet, 3}}) {
    SCOPED_TRACE(c.id);
    bool skin = c.kind == SkinType::Skin;
    const auto& entries = skin ? gm->dataManager->skinDatas : gm->dataManager->toiletDatas;
    ASSERT_EQ(entries.at(c.id - 1).costGoldCoins, 0) << "a video card";
    if (skin)
      shop->BtnSkinPage();
    else
      shop->BtnToiletPage();
    fl::Node* card = (skin ? shop->skinNodes : shop->toiletNodes).at(c.id - 1).get();
    ASSERT_TRUE(card->find("notOwn")->activeSelf());
    logLines.clear();
    ASSERT_TRUE(card->getComponent<fl::Button>()->click());
    EXPECT_EQ(logWith("展示激励视频广告").size(), 1u) << "the video went through the kit";
    EXPECT_TRUE(card->find("own")->activeSelf()) << "unlocked in the same click";
    EXPECT_FALSE(card->find("notOwn")->activeSelf());
    EXPECT_EQ(ui->tipsUI->text->text(), "获得新皮肤");
  }
  EXPECT_EQ(fl::StoredSettings::current().getString("ownSkins", ""), "1_2_4");
  EXPECT_EQ(fl::StoredSettings::current().getString("ownToilets", ""), "1_3");
}

// The toast in the booted game: on the ad canvas, in the build's copy of the CJK font.
TEST_F(KitScreens, ToastUsesTheBuiltFontResourceAndGoesAway) {
  startKit("editor");
  bootWithKit();
  fl::Ref<fl::Node> toast(kit::LmUtils::showMsg("签到成功"));
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->parent()->name(), "Canvas");
  auto* text = toast->find("Text")->getComponent<fl::Text>();
  auto font = fl::Resources::filePath(kit::LmUtils::toastFont);
  ASSERT_TRUE(font) << "the build installs Fonts/SIMHEI";
  EXPECT_TRUE(std::filesystem::is_regular_file(*font));
  EXPECT_EQ(text->font(), *font);
  step(3 * 60 - 10);
  EXPECT_TRUE(toast);
  step(20);
  EXPECT_FALSE(toast);
}

}  // namespace
}  // namespace flushline::kittest
