// Plays the built game headless with the service kit in each flavour: the editor's placeholder
// widgets and instant rewards, the simulated Android host's logged calls and rewards by
// message, and the kit-off game.
#include <fstream>

#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

const std::string kMenu = "Root/UICanvas/MainUI";
// Gives the sign-in setting a value up front; play() adds it to the options of its runs.
const std::string kSignedUp = " --set hasSignDays=int:7";
const std::string kQuit = R"({"frame": 5, "quit": true})";

// Runs within one test share its temporary folder, so tests that play more than once clear the
// data in between.
class KitFlavours : public ::testing::Test {
 protected:
  GameDump play(const std::string& events, const std::string& options) {
    return fl::test::playGame(folder.path(), events, options + kSignedUp);
  }
  // Writes the simulated host's settings and returns the file's path. The video argument is pasted
  // in as it stands, so it must be valid JSON; a later call overwrites the same file.
  std::string hostConfig(const std::string& video) {
    std::string file = (folder.path() / "host.json").string();
    // The temporary stream closes with this statement, so the file is complete when its path is
    // returned.
    std::ofstream(file)
        << R"({"android": {"local_config": {"is_privacy": true, "is_more_game": true,)"
        << R"( "native_icon_refresh_time": 15}, "video": )" << video << "}}";
    return file;
  }
  fl::test::TempFolder folder{"flushline-kit"};
};

// No platform is named here, so this also pins the placeholder widgets to the default one.
TEST_F(KitFlavours, EditorShowsPlaceholderWidgetsOnTheMenu) {
  GameDump d = play(kQuit, "--kit on");
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_TRUE(d.shown("LmUtilsPar/LmUtils"));
  EXPECT_TRUE(d.shown("Canvas/NativeBannerAd(Clone)")) << d.output;
  EXPECT_TRUE(d.shown("Canvas/NativeIconAd(Clone)"));
  EXPECT_TRUE(d.shown(kMenu + "/MoreGamesWidget(Clone)"));
  EXPECT_TRUE(d.shown(kMenu + "/PrivacyWidget(Clone)")) << "Chinese shows the privacy widget";
  EXPECT_EQ(d.field("Canvas/NativeBannerAd(Clone)", "sprite"), "kitBanner");
  EXPECT_NE(d.output.find("组件初始化成功：开始展示广告！"), std::string::npos);
}

TEST_F(KitFlavours, EnglishMenuHasNoPrivacyWidget) {
  GameDump d = play(kQuit, "--kit on --platform android --lang en --host-config " +
                               hostConfig(R"({"code": 1, "delay": 0})"));
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_TRUE(d.shown(kMenu + "/MoreGamesWidget(Clone)"));
  // A null node means the widget is not in the dump at all, which is stricter than being hidden.
  EXPECT_EQ(d.node(kMenu + "/PrivacyWidget(Clone)"), nullptr);
}

// The more-games widget's picture carries a word: the player reads it in the game's language
// (the editor flavour plays in Chinese whatever the system language).
TEST_F(KitFlavours, TheMoreGamesWidgetSpeaksTheGamesLanguage) {
  // The third row asks for English yet expects the picture without the `_en` ending, because the
  // editor flavour ignores the option.
  struct Case {
    const char* options;
    const char* sprite;
  };
  for (Case c : {Case{"--platform android --lang en", "kitMoreGames_en"},
                 Case{"--platform android --lang zh", "kitMoreGames"},
                 Case{"--platform editor --lang en", "kitMoreGames"}}) {
    // All three rows play in one folder; clearing it keeps one row's saved state out of the next.
    std::filesystem::remove_all(folder.path() / "data");
    GameDump d = play(kQuit, std::string("--kit on --host-config ") +
                                 hostConfig(R"({"code": 1, "delay": 0})") + " " + c.options);
    ASSERT_TRUE(d.valid()) << d.output;
    SCOPED_TRACE(c.options);
    EXPECT_EQ(d.field(kMenu + "/MoreGamesWidget(Clone)", "sprite"), c.sprite);
  }
}

// The first call is matched with its closing bracket, the other two only up to the opening one, so
// their arguments may change freely.
TEST_F(KitFlavours, AndroidHostCallsAreLogged) {
  GameDump d = play(kQuit, "--kit on --platform android --host-config " +
                               hostConfig(R"({"code": 1, "delay": 0})"));
  ASSERT_TRUE(d.valid()) << d.output;
  for (const char* call : {"[AndroidHost] getLocalConfig()", "[AndroidHost] showBanner(",
                           "[AndroidHost] showNativeIcon("})
    EXPECT_NE(d.output.find(call), std::string::npos) << call << "\n" << d.output;
  EXPECT_EQ(d.node("Canvas/NativeBannerAd(Clone)"), nullptr) << "the host draws its own ads";
}

// A rewarded video from the sign-in's double button: granted by the host's message only.
TEST_F(KitFlavours, AndroidRewardsComeByMessage) {
  // The host's answer to the video request and whether the reward must follow: code 1 grants it,
  // code 0 does not.
  struct Case {
    const char* video;
    bool rewarded;
  };
  for (Case c : {Case{R"({"code": 1, "msg": "ok", "delay": 0.1})", true},
                 Case{R"({"code": 0, "msg": "closed", "delay": 0.1})", false}}) {
    // The rewarded row leaves hasSignDays saved; without this the refused row would find it and
    // look rewarded.
    std::filesystem::remove_all(folder.path() / "data");
    // The double button is pressed at frame 5 and the game quits at frame 30, which leaves room
    // for the host's delayed answer to arrive.
    std::string events =
        R"({"frame": 3, "press": "btnSignUI"}, {"frame": 5, "press": "BtnDoubleSign"},
                            {"frame": 30, "quit": true})";
    // Calls playGame directly, because play() would preset hasSignDays and the check below could
    // no longer tell a granted reward from a refused one.
    GameDump d = fl::test::playGame(
        folder.path(), events, "--kit on --platform android --host-config " + hostConfig(c.video));
    ASSERT_TRUE(d.valid()) << d.output;
    EXPECT_NE(d.output.find("[AndroidHost] showVideo()"), std::string::npos) << d.output;
    EXPECT_EQ(d.setting("hasSignDays") != "absent", c.rewarded) << c.video << "\n" << d.output;
  }
}

// The kit's own node need only be not shown, while the widgets must be missing from the dump
// altogether.
TEST_F(KitFlavours, KitOffKeepsTheKitNodeInactiveAndShowsNoWidgets) {
  GameDump d = play(kQuit, "--kit off");
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_FALSE(d.shown("LmUtilsPar/LmUtils"));
  EXPECT_EQ(d.node("Canvas/NativeBannerAd(Clone)"), nullptr);
  EXPECT_EQ(d.node(kMenu + "/MoreGamesWidget(Clone)"), nullptr);
}

}  // namespace
