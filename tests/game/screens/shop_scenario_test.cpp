// Plays the built game headless into the skin shop: buying, unlocking by video, equipping, and
// the new skin on the menu character.
#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

// Each test gets its own folder, and all play() calls inside one test share it. A second call
// therefore continues from the settings the first one saved, like a second launch of the game.
class ShopScenario : public ::testing::Test {
 protected:
  /// Plays the kit-off game (video unlocks granted at once) from the first scene with every
  /// sign-in collected (no automatic opening).
  GameDump play(const std::string& events, const std::string& options = "") {
    return fl::test::playGame(folder.path(), events,
                              "--kit off --set hasSignDays=int:7 " + options);
  }
  fl::test::TempFolder folder{"flushline-shop"};
};

const std::string kShop = "Root/UICanvas/SkinUI";
const std::string kTip = "Root/UICanvas/TipsUI/tipTex";

// Builds one JSON event. Callers join events with commas, and the path goes in unescaped, so it
// must not contain quotes or backslashes.
std::string click(int frame, const std::string& path) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "click": ")" + path + R"("})";
}
std::string press(int frame, const std::string& handler) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "press": ")" + handler + R"("})";
}
std::string quit(int frame) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "quit": true})";
}

// Two launches on one store. In the first, 500 coins pay for skin 3 and leave 0; in the second, a
// click on the same card, now owned, equips it.
TEST_F(ShopScenario, AllCoinsBuyTheChefWhomASecondClickPutsOnTheMenuCharacter) {
  const std::string chef = kShop + "/lists/skinList/skin3";
  GameDump bought = play(press(3, "btnSkinShop") + "," + click(5, chef) + "," + quit(7),
                         "--set ownGoldCoins=int:500");
  ASSERT_TRUE(bought.valid()) << bought.output;
  EXPECT_EQ(bought.setting("ownGoldCoins"), "0");
  // A stored string is dumped with its quotes, unlike the integer above, and a key that was never
  // written reads as "absent". The first-run skins 1 and 2 are followed by the new 3.
  EXPECT_EQ(bought.setting("ownSkins"), "\"1_2_3\"");
  EXPECT_EQ(bought.setting("useSkinMan"), "absent") << "buying does not equip";
  EXPECT_EQ(bought.field(kTip, "text"), "购买成功");
  EXPECT_EQ(bought.field(kShop + "/coins/goldCoinsTex", "text"), "0");
  EXPECT_TRUE(bought.shown(chef + "/own/imgUse"));
  EXPECT_FALSE(bought.shown(chef + "/notOwn"));

  // The next run keeps the purchase: equip and go back to the menu.
  GameDump worn = play(press(3, "btnSkinShop") + "," + click(5, chef) + "," + press(7, "BtnBack") +
                       "," + quit(9));
  // Skin 3 goes to the man, so the woman's key is still unwritten.
  EXPECT_EQ(worn.setting("useSkinMan"), "3");
  EXPECT_EQ(worn.setting("useSkinWoman"), "absent");
  EXPECT_TRUE(worn.shown("Root/UICanvas/MainUI"));
  EXPECT_TRUE(worn.shown("Root/Scenes/mainScene"));
  EXPECT_FALSE(worn.shown(kShop));
  EXPECT_EQ(worn.field("Root/UICanvas/MainUI/chara", "skeleton"), "skin3");
}

// 599 coins are one short of the golden toilet's 600, so that click must change nothing. The lady
// toilet takes two clicks: frame 6 unlocks it by video and frame 8 puts it to use.
TEST_F(ShopScenario, TooFewCoinsAndAVideoToiletOnTheToiletTab) {
  const std::string golden = kShop + "/lists/toiletList/toilet4";  // 600 coins
  const std::string lady = kShop + "/lists/toiletList/toilet3";    // by video
  GameDump d =
      play(press(3, "btnSkinShop") + "," + press(4, "BtnToiletPage") + "," + click(5, golden) +
               "," + click(6, lady) + "," + click(8, lady) + "," + quit(10),
           "--set ownGoldCoins=int:599 --platform android --lang en");
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_EQ(d.setting("ownGoldCoins"), "599");
  EXPECT_EQ(d.setting("ownToilets"), "\"1_3\"");
  EXPECT_EQ(d.setting("usePveToilet"), "3") << "the second click put the unlocked toilet to use";
  // The unlock at frame 6 came after the refused purchase at frame 5, so its tip is the one left
  // standing.
  EXPECT_EQ(d.field(kTip, "text"), "Get new skin");
  EXPECT_TRUE(d.shown(golden + "/notOwn/buy"));
  EXPECT_TRUE(d.shown(lady + "/own/imgUsing"));
  EXPECT_FALSE(d.shown(kShop + "/lists/skinList"));
  EXPECT_EQ(d.field(kShop + "/tabs/tabToilet/txtToiletTab", "sprite"), "EN_skinUI_txtToiletTab");
}

}  // namespace
