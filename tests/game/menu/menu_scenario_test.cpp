// Plays the built game headless from the first scene to the main menu and presses its buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the built program as a separate process, feeds it a JSON event script and checks the scene
// dump it writes on exit, so a test sees the state at the end of a run and not the steps that led
// there. play() does one run, and the static helpers look up nodes and stored settings in the dump
// it returns. Runs within one test share a data folder, so settings carry over from one to the
// next, while each test starts with an empty folder.
class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("flushline-menu-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The script is written straight into this folder, so it has to exist before play() runs.
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the game with `events` (frames from 1) and returns the dump written at the end.
  json play(const std::string& events, const std::string& options = "") {
    std::string script = (dir / "script.json").string();
    std::string dumpFile = (dir / "dump.json").string();
    // The events go in as they are, so callers pass JSON objects separated by commas, without the
    // outer brackets. The temporary stream closes at the end of this statement, which completes
    // the file before the program starts.
    std::ofstream(script) << R"({"events": [)" << events << "]}";
    // The shell splits the command at spaces, so options can hold several arguments. Error output
    // is joined to normal output, so both end up in the captured text.
    std::string cmd = std::string(FLUSHLINE_BIN) + " --headless --script " + script +
                      " --data-dir " + (dir / "data").string() + " --dump-on-exit " + dumpFile +
                      " " + options + " 2>&1";
    // Only the latest run's text is kept.
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    // Reading to the end before pclose keeps the program from blocking on a full pipe.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << output;
    std::ifstream in(dumpFile);
    // With exceptions off, a missing or broken dump comes back as a discarded value, which a test
    // can check with is_discarded().
    return json::parse(in, nullptr, false);
  }
  // Matches the full path from the scene's root and returns the first hit, or null if there is
  // none. The pointer leads into the dump, so the dump must outlive it.
  static const json* find(const json& dump, const std::string& path) {
    for (auto& n : dump["nodes"])
      if (n["path"] == path) return &n;
    return nullptr;
  }
  // A node counts as shown only if its parents are active too; a path that is not in the dump
  // counts as not shown.
  static bool shown(const json& dump, const std::string& path) {
    const json* n = find(dump, path);
    return n && (*n)["activeInHierarchy"].get<bool>();
  }
  static std::string setting(const json& dump, const std::string& key) {
    auto& s = dump["settings"];
    // dump() gives JSON text, so a stored string keeps its quotes: soundOff is compared as
    // "\"soundOff\"".
    return s.contains(key) ? s[key]["value"].dump() : "absent";
  }
  fs::path dir;
  std::string output;
};

const std::string kMenu = "Root/UICanvas/MainUI";
// Stops the sign-in screen from replacing the menu at boot; the tests about other things pass it
// to each run.
const std::string kSignedUp = "--set hasSignDays=int:7";

TEST_F(MainMenu, BootsThroughTheLoadingScreenToTheMenuWithStoredPlayerData) {
  json d = play(R"({"frame": 3, "quit": true})",
                kSignedUp + " --set curPvPLev=int:12 --set curPvELev=int:7 --set ownGoldCoins=int:350");
  ASSERT_FALSE(d.is_discarded()) << output;
  // These are looked for in the program's printed output, not in the dump.
  for (const char* line : {"包名：gamerootbunle", "包名：pvplevelsbunle", "包名：pvelevelsbunle",
                           "包名：soundbundle"})
    EXPECT_NE(output.find(line), std::string::npos) << line;
  EXPECT_FALSE(shown(d, "GameStart/UICanvas/ProjectLoadingUI"));
  EXPECT_TRUE(shown(d, kMenu));
  EXPECT_TRUE(shown(d, "Root/Scenes/mainScene"));
  EXPECT_FALSE(shown(d, "Root/Scenes/gameScene"));
  EXPECT_FALSE(shown(d, "LmUtilsPar/LmUtils")) << "the kit stays off";
  // Level 12 is drawn as two digit sprites, 1 for the tens and 2 for the units; level 7 below
  // needs the units only.
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/pvpLevel/pvpLevShi"))["sprite"], "1");
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/pvpLevel/pvpLevGe"))["sprite"], "2");
  EXPECT_FALSE(shown(d, kMenu + "/pveMode/pveLevel/pveLevShi")) << "one digit for 7";
  EXPECT_EQ((*find(d, kMenu + "/pveMode/pveLevel/pveLevGe"))["sprite"], "7");
  EXPECT_EQ((*find(d, kMenu + "/coins/goldCoinsTex"))["text"], "350");
  EXPECT_EQ((*find(d, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP");
  EXPECT_TRUE(shown(d, kMenu + "/logos/logo_dailyFox"));
  EXPECT_FALSE(shown(d, kMenu + "/logos/logo_mossyOwl"));
  EXPECT_EQ((*find(d, "Root/Audio/bgm"))["clip"], "bgmMain");
  // The dump holds mute as text, unlike activeInHierarchy, which is a real boolean.
  EXPECT_EQ((*find(d, "Root/Audio/bgm"))["mute"], "false");
}

TEST_F(MainMenu, LanguageFollowsTheSystemOutsideTheEditor) {
  json en = play(R"({"frame": 3, "quit": true})", kSignedUp + " --platform android --lang en");
  EXPECT_EQ((*find(en, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "EN_mainUI_txtPvP");
  json fr = play(R"({"frame": 3, "quit": true})", kSignedUp + " --platform android --lang fr");
  EXPECT_EQ((*find(fr, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP")
      << "another language keeps the scene's language";
  // The same language option as the first run but no platform, so only the platform can account
  // for the different sprite.
  json editor = play(R"({"frame": 3, "quit": true})", kSignedUp + " --lang en");
  EXPECT_EQ((*find(editor, kMenu + "/pvpMode/btnPvP/txtPvP"))["sprite"], "CN_mainUI_txtPvP")
      << "the editor does not consult the system language";
}

TEST_F(MainMenu, ModeButtonsOpenTheGameScreenAndGroup) {
  for (const char* handler : {"btnStartGamePvP", "btnStartGamePvE"}) {
    // A press event names the handler to call; quitting two frames later leaves time for the
    // screens to change.
    json d = play(std::string(R"({"frame": 3, "press": ")") + handler +
                      R"("}, {"frame": 5, "quit": true})",
                  kSignedUp);
    EXPECT_TRUE(shown(d, "Root/UICanvas/GameUI")) << handler;
    EXPECT_TRUE(shown(d, "Root/Scenes/gameScene")) << handler;
    EXPECT_FALSE(shown(d, kMenu)) << handler;
    EXPECT_FALSE(shown(d, "Root/Scenes/mainScene")) << handler;
    EXPECT_EQ((*find(d, "Root/Audio/sound"))["clip"], "Button") << handler;
  }
}

TEST_F(MainMenu, ShopAndSignInButtons) {
  json shop = play(R"({"frame": 3, "press": "btnSkinShop"}, {"frame": 5, "quit": true})", kSignedUp);
  EXPECT_TRUE(shown(shop, "Root/UICanvas/SkinUI"));
  EXPECT_FALSE(shown(shop, kMenu));
  // The shop hides the main scene group along with the menu, whereas the sign-in screen below
  // hides the menu alone.
  EXPECT_FALSE(shown(shop, "Root/Scenes/mainScene"));
  EXPECT_EQ((*find(shop, "Root/Audio/sound"))["clip"], "") << "no click sound";
  json sign = play(R"({"frame": 3, "press": "btnSignUI"}, {"frame": 5, "quit": true})", kSignedUp);
  EXPECT_TRUE(shown(sign, "Root/UICanvas/SignUI"));
  EXPECT_FALSE(shown(sign, kMenu));
  EXPECT_TRUE(shown(sign, "Root/Scenes/mainScene")) << "the main group stays";
}

TEST_F(MainMenu, SoundSwitchStoresItsStateAndMutesBothSources) {
  // A click event names a node by its path, where a press names a handler.
  json once = play(R"({"frame": 3, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                      {"frame": 5, "quit": true})",
                   kSignedUp);
  EXPECT_EQ(setting(once, "sound"), "\"soundOff\"");
  EXPECT_EQ((*find(once, "Root/Audio/bgm"))["mute"], "true");
  EXPECT_EQ((*find(once, "Root/Audio/sound"))["mute"], "true");
  EXPECT_FALSE(shown(once, kMenu + "/Btns/btnSound/on"));
  EXPECT_TRUE(shown(once, kMenu + "/Btns/btnSound/off"));
  // The next run starts muted; pressing again turns it on and stores "soundOn".
  json again = play(R"({"frame": 2, "quit": true})", kSignedUp);
  // This run has no click, so the mute can only come from the setting that the first run left in
  // the shared data folder.
  EXPECT_EQ((*find(again, "Root/Audio/bgm"))["mute"], "true");
  // The click flips the stored state, so starting from off it ends on.
  json twice = play(R"({"frame": 3, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                       {"frame": 5, "quit": true})",
                    kSignedUp);
  EXPECT_EQ(setting(twice, "sound"), "\"soundOn\"");
  EXPECT_EQ((*find(twice, "Root/Audio/bgm"))["mute"], "false");
}

TEST_F(MainMenu, DueSignInOpensByItself) {
  // First run: a sign-in is due, so the menu hands over to the sign-in screen at once.
  json d = play(R"({"frame": 3, "quit": true})");
  // This run passes no sign-in count and comes first, while the data folder is still empty.
  EXPECT_TRUE(shown(d, "Root/UICanvas/SignUI"));
  EXPECT_FALSE(shown(d, kMenu));
  // Six and seven are the two sides of the limit. Each run sets its own count, so nothing depends
  // on what the run before it stored.
  json six = play(R"({"frame": 3, "quit": true})", "--set hasSignDays=int:6");
  EXPECT_TRUE(shown(six, "Root/UICanvas/SignUI")) << "six days signed: the seventh is due";
  json seven = play(R"({"frame": 3, "quit": true})", "--set hasSignDays=int:7");
  EXPECT_FALSE(shown(seven, "Root/UICanvas/SignUI")) << "seven: never again";
  EXPECT_TRUE(shown(seven, kMenu));
}

}  // namespace
