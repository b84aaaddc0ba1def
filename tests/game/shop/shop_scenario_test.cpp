// Plays the built game headless into the skin shop: buying, unlocking by video, equipping, and
// the new skin on the menu character.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Each play() starts the game as a new process. The plays of one test share a data folder, so
// purchases and settings saved by one run are found by the next.
class ShopScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that overlap from sharing a folder. SetUp still
    // empties it, since a process id can come round again.
    dir = fs::temp_directory_path() /
          ("flushline-shopplay-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the game with `events` (frames from 1) and returns the dump written at the end.
  json play(const std::string& events, const std::string& options = "") {
    std::string script = (dir / "script.json").string();
    std::string dumpFile = (dir / "dump.json").string();
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(script) << R"({"events": [)" << events << "]}";
    // Seven signed days mean the daily sign-in has ended, so its screen does not open over the
    // menu the scripts start from. Error output is merged into output for the failure messages.
    std::string cmd = std::string(FLUSHLINE_BIN) + " --headless --script " + script +
                      " --data-dir " + (dir / "data").string() + " --dump-on-exit " + dumpFile +
                      " --set hasSignDays=int:7 " + options + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    // Output is read to its end first, so the game cannot block on a full pipe while this waits
    // for its exit. A status other than 0 fails the test with that output.
    EXPECT_EQ(pclose(p), 0) << output;
    std::ifstream in(dumpFile);
    // A missing or broken dump gives a discarded value instead of an exception, which the tests
    // assert against.
    return json::parse(in, nullptr, false);
  }
  static const json& node(const json& dump, const std::string& path) {
    // Static because a reference to it is returned for an unknown path. shown() then finds no
    // activeInHierarchy in it and counts the node as hidden.
    static const json none = json::object();
    for (auto& n : dump["nodes"])
      if (n["path"] == path) return n;
    return none;
  }
  static bool shown(const json& dump, const std::string& path) {
    const json& n = node(dump, path);
    return n.contains("activeInHierarchy") && n["activeInHierarchy"].get<bool>();
  }
  static std::string setting(const json& dump, const std::string& key) {
    auto& s = dump["settings"];
    // The value comes back as JSON text: a number is plain, as in 0, while a string keeps its
    // quotes, as in "1_2_3" with them.
    return s.contains(key) ? s[key]["value"].dump() : "absent";
  }
  fs::path dir;
  std::string output;
};

const std::string kShop = "Root/UICanvas/SkinUI";
const std::string kTip = "Root/UICanvas/TipsUI/tipTex";

// Like press() and quit(), this returns a single event object. The caller joins the events with
// commas, and play() adds the brackets.
std::string click(int frame, const std::string& path) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "click": ")" + path + R"("})";
}
std::string press(int frame, const std::string& handler) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "press": ")" + handler + R"("})";
}
std::string quit(int frame) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "quit": true})";
}

TEST_F(ShopScenario, AllCoinsBuyTheChefWhomASecondClickPutsOnTheMenuCharacter) {
  const std::string chef = kShop + "/lists/skinList/skin3";
  // 500 coins are the exact price, so this also checks that having just enough is enough. The
  // first click on the item buys it.
  json bought = play(press(3, "btnSkinShop") + "," + click(5, chef) + "," + quit(7),
                     "--set ownGoldCoins=int:500");
  ASSERT_FALSE(bought.is_discarded()) << output;
  EXPECT_EQ(setting(bought, "ownGoldCoins"), "0");
  EXPECT_EQ(setting(bought, "ownSkins"), "\"1_2_3\"");
  EXPECT_EQ(setting(bought, "useSkinMan"), "absent") << "buying does not equip";
  EXPECT_EQ(node(bought, kTip)["text"], "购买成功");
  EXPECT_EQ(node(bought, kShop + "/coins/goldCoinsTex")["text"], "0");
  EXPECT_TRUE(shown(bought, chef + "/own/imgUse"));
  EXPECT_FALSE(shown(bought, chef + "/notOwn"));

  // The next run keeps the purchase: equip and go back to the menu.
  json worn = play(press(3, "btnSkinShop") + "," + click(5, chef) + "," + press(7, "BtnBack") +
                   "," + quit(9));
  // This run sets no coins and has one click on the chef. It equips him because the purchase was
  // read back from the data folder; had it been lost, the click would have tried to buy.
  EXPECT_EQ(setting(worn, "useSkinMan"), "3");
  EXPECT_EQ(setting(worn, "useSkinWoman"), "absent");
  EXPECT_TRUE(shown(worn, "Root/UICanvas/MainUI"));
  EXPECT_TRUE(shown(worn, "Root/Scenes/mainScene"));
  EXPECT_FALSE(shown(worn, kShop));
  EXPECT_EQ(node(worn, "Root/UICanvas/MainUI/chara")["skeleton"], "skin3");
}

TEST_F(ShopScenario, TooFewCoinsAndAVideoToiletOnTheToiletTab) {
  const std::string golden = kShop + "/lists/toiletList/toilet4";  // 600 coins
  const std::string lady = kShop + "/lists/toiletList/toilet3";    // by video
  // 599 coins are one short of the price, so the click in frame 5 must change nothing. The click
  // in frame 6 unlocks the other toilet by video, and the one in frame 8 puts it to use.
  json d = play(press(3, "btnSkinShop") + "," + press(4, "BtnToiletPage") + "," + click(5, golden) +
                    "," + click(6, lady) + "," + click(8, lady) + "," + quit(10),
                "--set ownGoldCoins=int:599 --platform android --lang en");
  ASSERT_FALSE(d.is_discarded()) << output;
  // Neither the refused purchase nor the video unlock takes coins.
  EXPECT_EQ(setting(d, "ownGoldCoins"), "599");
  EXPECT_EQ(setting(d, "ownToilets"), "\"1_3\"");
  EXPECT_EQ(setting(d, "usePveToilet"), "3") << "the second click put the unlocked toilet to use";
  EXPECT_EQ(node(d, kTip)["text"], "Get new skin");
  EXPECT_TRUE(shown(d, golden + "/notOwn/buy"));
  EXPECT_TRUE(shown(d, lady + "/own/imgUsing"));
  EXPECT_FALSE(shown(d, kShop + "/lists/skinList"));
  EXPECT_EQ(node(d, kShop + "/tabs/tabToilet/txtToiletTab")["sprite"], "EN_skinUI_txtToiletTab");
}

}  // namespace
