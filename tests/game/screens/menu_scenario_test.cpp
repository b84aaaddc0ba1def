// Plays the built game headless from the first scene to the main menu and presses its buttons.
#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

// Runs the game once per play() call and checks the dump it leaves. All runs of one test share the
// temporary folder, so settings stored by one run are found by the next; a test that needs a first
// run again has to remove the data itself. Each test gets its own fixture, so nothing carries over
// between tests.
class MainMenu : public ::testing::Test {
 protected:
  // Keeps the run's output in the fixture as well, for failure messages; after several runs it
  // holds the last one's only.
  GameDump play(const std::string& events, const std::string& options = "") {
    GameDump d = fl::test::playGame(folder.path(), events, options);
    output = d.output;
    return d;
  }
  // The tests dereference the result without a check, so they need paths that exist in the dump.
  static const nlohmann::json* find(const GameDump& d, const std::string& path) {
    return d.node(path);
  }
  static bool shown(const GameDump& d, const std::string& path) { return d.shown(path); }
  static std::string setting(const GameDump& d, const std::string& key) { return d.setting(key); }
  fl::test::TempFolder folder{"flushline-menu"};
  std::string output;
};

const std::string kMenu = "Root/UICanvas/MainUI";
// With seven days signed no sign-in is due, so the menu stays up; without this setting the sign-in
// screen would replace it and the menu checks would fail.
const std::string kSignedUp = "--set hasSignDays=int:7";

TEST_F(MainMenu, BootsThroughTheLoadingScreenToTheMenuWithStoredPlayerData) {
  GameDump d = play(R"({"frame": 3, "quit": true})",
                    kSignedUp + " --kit off --set curPvPLev=int:12 --set curPvELev=int:7 " +
                        "--set ownGoldCoins=int:350");
  ASSERT_TRUE(d.valid()) << output;
  // Each bundle the game loads must have left its line in the output.
  for (const char* line :
       {"包名：gamerootbunle", "包名：pvplevelsbunle", "包名：pvelevelsbunle", "包名：soundbundle"})
    EXPECT_NE(output.find(line), std::string::npos) << line;
  EXPECT_FALSE(shown(d, "GameStart/UICanvas/ProjectLoadingUI"));
  EXPECT_TRUE(shown(d, kMenu));
  EXPECT_TRUE(shown(d, "Root/Scenes/mainScene"));
  EXPECT_FALSE(shown(d, "Root/Scenes/gameScene"));
  EXPECT_FALSE(shown(d, "LmUtilsPar/LmUtils")) << "--kit off keeps the kit out";
  // Level 12 is drawn as two pictures, "1" for the tens and "2" for the units.
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/pvpLevel/pvpLevShi"))["sprite"], "1");
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/pvpLevel/pvpLevGe"))["sprite"], "2");
  EXPECT_FALSE(shown(d, kMenu + "/pveMode/pveLevel/pveLevShi")) << "one digit for 7";
  EXPECT_EQ((*find(d, kMenu + "/pveMode/pveLevel/pveLevGe"))["sprite"], "7");
  EXPECT_EQ((*find(d, kMenu + "/coins/goldCoinsTex"))["text"], "350");
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP");
  EXPECT_TRUE(shown(d, kMenu + "/logos/logo_dailyFox"));
  EXPECT_FALSE(shown(d, kMenu + "/logos/logo_mossyOwl"));
  EXPECT_EQ((*find(d, "Root/Audio/bgm"))["clip"], "bgmMain");
  EXPECT_EQ((*find(d, "Root/Audio/bgm"))["mute"], "false");
}

// No --kit option is given here, so this covers the default: the kit's node is active and the
// output names the editor as the platform.
TEST_F(MainMenu, TheKitRunsUnlessSwitchedOff) {
  GameDump d = play(R"({"frame": 3, "quit": true})", kSignedUp);
  EXPECT_TRUE(shown(d, "LmUtilsPar/LmUtils")) << output;
  EXPECT_NE(output.find("当前平台为：编辑器"), std::string::npos) << output;
  EXPECT_TRUE(shown(d, kMenu));
}

// The Chinese pictures appear in two different cases: on Android because French has no pictures of
// its own and the scene's language stays, and in the editor although English is asked for.
TEST_F(MainMenu, LanguageFollowsTheSystemOutsideTheEditor) {
  GameDump en = play(R"({"frame": 3, "quit": true})", kSignedUp + " --platform android --lang en");
  EXPECT_EQ((*find(en, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "EN_mainUI_txtPvP");
  GameDump fr = play(R"({"frame": 3, "quit": true})", kSignedUp + " --platform android --lang fr");
  EXPECT_EQ((*find(fr, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP")
      << "another language keeps the scene's language";
  GameDump editor = play(R"({"frame": 3, "quit": true})", kSignedUp + " --lang en");
  EXPECT_EQ((*find(editor, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP")
      << "the editor does not consult the system language";
}

TEST_F(MainMenu, ModeButtonsOpenTheGameScreenAndGroup) {
  // "press" takes a handler's name, while "click" in the sound test takes a node's path. The press
  // comes at frame 3 and the run ends at frame 5, which leaves the screens time to change before
  // the dump.
  for (const char* handler : {"btnStartGamePvP", "btnStartGamePvE"}) {
    GameDump d = play(
        std::string(R"({"frame": 3, "press": ")") + handler + R"("}, {"frame": 5, "quit": true})",
        kSignedUp);
    EXPECT_TRUE(shown(d, "Root/UICanvas/GameUI")) << handler;
    EXPECT_TRUE(shown(d, "Root/Scenes/gameScene")) << handler;
    EXPECT_FALSE(shown(d, kMenu)) << handler;
    EXPECT_FALSE(shown(d, "Root/Scenes/mainScene")) << handler;
    EXPECT_EQ((*find(d, "Root/Audio/sound"))["clip"], "Button") << handler;
  }
}

TEST_F(MainMenu, ShopAndSignInButtons) {
  // The shop hides the main scene group along with the menu, whereas the sign-in screen below
  // hides the menu alone.
  GameDump shop =
      play(R"({"frame": 3, "press": "btnSkinShop"}, {"frame": 5, "quit": true})", kSignedUp);
  EXPECT_TRUE(shown(shop, "Root/UICanvas/SkinUI"));
  EXPECT_FALSE(shown(shop, kMenu));
  EXPECT_FALSE(shown(shop, "Root/Scenes/mainScene"));
  // The sound source has had no clip in this run, so an empty name shows that the button played
  // nothing.
  EXPECT_EQ((*find(shop, "Root/Audio/sound"))["clip"], "") << "no click sound";
  GameDump sign =
      play(R"({"frame": 3, "press": "btnSignUI"}, {"frame": 5, "quit": true})", kSignedUp);
  EXPECT_TRUE(shown(sign, "Root/UICanvas/SignUI"));
  EXPECT_FALSE(shown(sign, kMenu));
  EXPECT_TRUE(shown(sign, "Root/Scenes/mainScene")) << "the main group stays";
}

// The three runs depend on their order and on the shared folder: the first stores "soundOff", the
// second only reads it, and the third clicks from the muted state and so ends with the sound on.
TEST_F(MainMenu, SoundSwitchStoresItsStateAndMutesBothSources) {
  GameDump once = play(R"({"frame": 3, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                      {"frame": 5, "quit": true})",
                       kSignedUp);
  // The setting comes back as JSON text, so a string keeps its quotation marks.
  EXPECT_EQ(setting(once, "sound"), "\"soundOff\"");
  EXPECT_EQ((*find(once, "Root/Audio/bgm"))["mute"], "true");
  EXPECT_EQ((*find(once, "Root/Audio/sound"))["mute"], "true");
  EXPECT_FALSE(shown(once, kMenu + "/Btns/btnSound/on"));
  EXPECT_TRUE(shown(once, kMenu + "/Btns/btnSound/off"));
  // The next run starts muted; pressing again turns it on and stores "soundOn".
  GameDump again = play(R"({"frame": 2, "quit": true})", kSignedUp);
  EXPECT_EQ((*find(again, "Root/Audio/bgm"))["mute"], "true");
  GameDump twice = play(R"({"frame": 3, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                       {"frame": 5, "quit": true})",
                        kSignedUp);
  EXPECT_EQ(setting(twice, "sound"), "\"soundOn\"");
  EXPECT_EQ((*find(twice, "Root/Audio/bgm"))["mute"], "false");
}

TEST_F(MainMenu, DueSignInOpensByItself) {
  // Without the kit the menu always checks; with it, the shipped configuration's "auto_sign"
  // lets it check.
  for (std::string kit : {"--kit off ", "--kit on "}) {
    // Without this the second pass would find the seven signed days stored by the first, and no
    // sign-in would be due in its first run.
    std::filesystem::remove_all(folder.path() / "data");
    // First run: a sign-in is due, so the menu hands over to the sign-in screen at once.
    GameDump d = play(R"({"frame": 3, "quit": true})", kit);
    EXPECT_TRUE(shown(d, "Root/UICanvas/SignUI")) << kit;
    EXPECT_FALSE(shown(d, kMenu)) << kit;
    // The run before opened the sign-in without signing, so it is still due here. Six is the last
    // count that opens it and seven the first that does not.
    GameDump six = play(R"({"frame": 3, "quit": true})", kit + "--set hasSignDays=int:6");
    EXPECT_TRUE(shown(six, "Root/UICanvas/SignUI")) << kit << "six days signed: the seventh is due";
    GameDump seven = play(R"({"frame": 3, "quit": true})", kit + "--set hasSignDays=int:7");
    EXPECT_FALSE(shown(seven, "Root/UICanvas/SignUI")) << kit << "seven: never again";
    EXPECT_TRUE(shown(seven, kMenu)) << kit;
  }
}

}  // namespace
