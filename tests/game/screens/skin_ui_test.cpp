// The skin shop on the real game root: item set-up, tabs, buying, video unlocks and equipping.
#include "game/screens/skin_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/screens/main_ui.h"
#include "game/screens/tips_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/game_scene_manager.h"
#include "tests/support/game_world.h"

namespace flushline {
namespace {

// Each test changes the stored settings first, if it needs to, and then calls open(), which boots
// the game and sets shop. Item ids are the catalogue's, counting from 1.
class Shop : public fl::test::GameWorldTest {
 protected:
  void SetUp() override { prefs().setInt("hasSignDays", 7); }  // no automatic sign-in in the way
  /// Boots the first scene to the menu and opens the shop from its button.
  void open() {
    // Returns void because the ASSERT macros leave a function without a value. The shop is reached
    // through the menu's button, as a player would, so its showing logic runs too.
    boot();
    ASSERT_TRUE(ui);
    ui->mainUI->btnSkinShop();
    shop = ui->skinUI->node()->getComponent<SkinUI>();
    ASSERT_TRUE(shop->node()->activeSelf());
  }
  fl::Node* item(SkinType kind, int id) {
    auto& nodes = kind == SkinType::Skin ? shop->skinNodes : shop->toiletNodes;
    // Id 1 is the first node, index 0. An id past the list throws instead of reading a wrong node.
    return nodes.at(id - 1).get();
  }
  // A path that does not exist counts as not shown, so a misspelt path can make a check for "not
  // shown" pass. text() has no such fallback and needs the path to exist.
  bool shown(SkinType kind, int id, const char* path) {
    fl::Node* n = item(kind, id)->find(path);
    return n && n->activeSelf();
  }
  std::string text(SkinType kind, int id, const char* path) {
    return item(kind, id)->find(path)->getComponent<fl::Text>()->text();
  }
  /// Clicks the item's card, on its own tab (a card on the hidden tab cannot be clicked).
  void click(SkinType kind, int id) {
    if (kind == SkinType::Skin)
      shop->BtnSkinPage();
    else
      shop->BtnToiletPage();
    // click() reports whether the button took the press, so a card that cannot be clicked fails
    // here and not in some later check.
    ASSERT_TRUE(item(kind, id)->getComponent<fl::Button>()->click());
  }
  /// A first-run store for the next case of a table.
  void freshStore() {
    // Stored settings survive a new fl::World, so purchases of the last row would still be owned.
    // Deleting them also drops hasSignDays, which must be put back to keep the sign-in from
    // opening over the menu.
    prefs().deleteAll();
    prefs().setInt("hasSignDays", 7);
  }
  std::string tip() { return ui->tipsUI->text->text(); }
  std::string coinText() { return shop->goldCoinsTex->text(); }
  /// "own", "using" or "notOwn": which face the item shows.
  std::string face(SkinType kind, int id) {
    // An item must show exactly one of "own" and "notOwn", and an owned one exactly one of
    // "imgUsing" and "imgUse". Equal flags mean a broken display and give a text that matches no
    // expected face.
    bool own = shown(kind, id, "own"), notOwn = shown(kind, id, "notOwn");
    if (own == notOwn) return "both or neither";
    if (notOwn) return "notOwn";
    bool using_ = shown(kind, id, "own/imgUsing"), use = shown(kind, id, "own/imgUse");
    if (using_ == use) return "own, both or neither";
    return using_ ? "using" : "own";
  }

  SkinUI* shop = nullptr;
};

// Checks both lists against the catalogue entry by entry, then the faces of a first run.
TEST_F(Shop, EveryCatalogueEntryHasItsItemNode) {
  open();
  for (SkinType kind : {SkinType::Skin, SkinType::Toilet}) {
    const auto& entries = kind == SkinType::Skin ? data->skinDatas : data->toiletDatas;
    const auto& nodes = kind == SkinType::Skin ? shop->skinNodes : shop->toiletNodes;
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(nodes.size(), entries.size());
    const char* picture = kind == SkinType::Skin ? "skin" : "toilet";
    for (size_t i = 0; i < entries.size(); ++i) {
      int id = static_cast<int>(i) + 1;
      const SkinData& e = entries[i];
      SCOPED_TRACE(std::string(picture) + std::to_string(id));
      EXPECT_EQ(describe(item(kind, id)->find("imgToiletOrSkin")).sprite.value_or(""),
                picture + std::to_string(id));
      EXPECT_EQ(text(kind, id, "notOwn/buy/priceTex"), std::to_string(e.costGoldCoins));
      // The text is videos watched over videos needed, so on a first run it starts with "0/".
      EXPECT_EQ(text(kind, id, "notOwn/ad/watchTxt"), "0/" + std::to_string(e.costWatchAdTimes));
      // A price of 0 marks an item that is unlocked by video: it shows the ad part, and a priced
      // item shows the buy part. The two checks together rule out both or neither.
      EXPECT_EQ(shown(kind, id, "notOwn/ad"), e.costGoldCoins == 0);
      EXPECT_EQ(shown(kind, id, "notOwn/buy"), e.costGoldCoins != 0);
      auto& watched = kind == SkinType::Skin ? shop->skinsAdWatchDic : shop->toiletAdWatchDic;
      EXPECT_EQ(watched.at(id), 0);
    }
  }
  // A first run owns and wears skins 1 (man) and 2 (woman) and toilet 1.
  EXPECT_EQ(face(SkinType::Skin, 1), "using");
  EXPECT_EQ(face(SkinType::Skin, 2), "using");
  EXPECT_EQ(face(SkinType::Skin, 3), "notOwn");
  EXPECT_EQ(face(SkinType::Toilet, 1), "using");
  EXPECT_EQ(face(SkinType::Toilet, 2), "notOwn");
  EXPECT_EQ(describe(shop->node()->find("ribbon/title")).sprite.value_or(""), "CN_skinUI_title");
  EXPECT_EQ(describe(item(SkinType::Toilet, 4)->find("own/imgUse")).sprite.value_or(""),
            "CN_skinUI_imgUse");
}

// Presses the tabs in turn and compares all six nodes each time, so a tab that lights up without
// its list, or a list left open, is noticed.
TEST_F(Shop, TabsShowOneListAndEveryShowingStartsOnTheCharacterTab) {
  open();
  struct Faces {
    bool skinSelect, skinNotSelect, toiletSelect, toiletNotSelect, skinList, toiletList;
  };
  auto faces = [&] {
    return Faces{shop->skinSelect->activeSelf(),   shop->skinNotSelect->activeSelf(),
                 shop->toiletSelect->activeSelf(), shop->toiletNotSelect->activeSelf(),
                 shop->skinList->activeSelf(),     shop->toiletList->activeSelf()};
  };
  // The toilet side is always the opposite of the character side, so one flag gives all six
  // expected values. The text passed as when names the step that failed.
  auto expectPage = [&](SkinUIPage page, const char* when) {
    bool skin = page == SkinUIPage::skin;
    Faces f = faces();
    EXPECT_EQ(shop->curSkinUIPage, page) << when;
    EXPECT_EQ(f.skinSelect, skin) << when;
    EXPECT_EQ(f.skinNotSelect, !skin) << when;
    EXPECT_EQ(f.toiletSelect, !skin) << when;
    EXPECT_EQ(f.toiletNotSelect, skin) << when;
    EXPECT_EQ(f.skinList, skin) << when;
    EXPECT_EQ(f.toiletList, !skin) << when;
  };
  expectPage(SkinUIPage::skin, "opened");
  ASSERT_TRUE(shop->node()->find("tabs/tabToilet")->getComponent<fl::Button>()->click());
  expectPage(SkinUIPage::toilet, "toilet tab");
  ASSERT_TRUE(shop->node()->find("tabs/tabSkin")->getComponent<fl::Button>()->click());
  expectPage(SkinUIPage::skin, "character tab");
  // Leaves the shop with the toilet tab open on purpose. If it closed on the character tab, the
  // last check could not tell a reset from a page that was simply kept.
  shop->BtnToiletPage();
  ASSERT_TRUE(shop->node()->find("btnBack")->getComponent<fl::Button>()->click());
  EXPECT_FALSE(shop->node()->activeSelf());
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_TRUE(gm->gameSceneManager->mainScene->activeSelf());
  ui->mainUI->btnSkinShop();
  expectPage(SkinUIPage::skin, "shown again");
}

// Each row buys one item with a balance given relative to its price: exactly enough, 250 more than
// enough, or one coin short. The rows stay valid when a catalogue price changes.
TEST_F(Shop, BuyingCostsThePriceAndDoesNotEquip) {
  struct Case {
    SkinType kind;
    int id;
    int coinsOverPrice;  // coins owned minus the price
    bool bought;
  };
  for (Case c : {Case{SkinType::Skin, 3, 0, true}, Case{SkinType::Skin, 6, 250, true},
                 Case{SkinType::Skin, 5, -1, false}, Case{SkinType::Toilet, 2, 0, true},
                 Case{SkinType::Toilet, 5, -1, false}}) {
    // One world per row, so the game boots from the store that freshStore() has just reset.
    fl::World w;
    // Without this the purchase of skin 3 would stay in the store, and the next row would find
    // "1_2_3_6" instead of "1_2_6".
    freshStore();
    const char* ownKey = c.kind == SkinType::Skin ? "ownSkins" : "ownToilets";
    open();
    SCOPED_TRACE((c.kind == SkinType::Skin ? "skin " : "toilet ") + std::to_string(c.id) +
                 ", coins over price " + std::to_string(c.coinsOverPrice));
    const auto& entries = c.kind == SkinType::Skin ? data->skinDatas : data->toiletDatas;
    int price = entries.at(c.id - 1).costGoldCoins;
    // A price of 0 would mean a video item, which this test is not about, and the row one coin
    // short would set a balance of -1.
    ASSERT_GT(price, 0);
    // With an argument OwnGoldCoins sets the balance; without one it reads it.
    data->OwnGoldCoins(price + c.coinsOverPrice);
    click(c.kind, c.id);
    if (c.bought) {
      EXPECT_EQ(tip(), "购买成功");
      // The balance was the price plus the surplus, so the surplus is what must remain: 0 for skin
      // 3, 250 for skin 6.
      EXPECT_EQ(data->OwnGoldCoins(), c.coinsOverPrice);
      EXPECT_EQ(prefs().getInt("ownGoldCoins", -1), c.coinsOverPrice);
      EXPECT_EQ(coinText(), std::to_string(c.coinsOverPrice));
      // Ids are joined with "_" after those owned from the start, so skin 3 gives "1_2_3" and
      // toilet 2 gives "1_2".
      std::string firstRun = c.kind == SkinType::Skin ? "1_2_" : "1_";
      EXPECT_EQ(prefs().getString(ownKey, ""), firstRun + std::to_string(c.id));
      EXPECT_EQ(face(c.kind, c.id), "own") << "bought, not in use";
    } else {
      EXPECT_EQ(tip(), "金币不足");
      EXPECT_EQ(data->OwnGoldCoins(), price - 1);
      // A refused purchase must not write the list of owned items at all, not even with the
      // first-run items in it.
      EXPECT_FALSE(prefs().hasKey(ownKey));
      EXPECT_EQ(face(c.kind, c.id), "notOwn");
    }
    // Checked for both outcomes: buying or failing to buy leaves the man on skin 1, the woman on
    // skin 2 and the toilet on 1.
    EXPECT_EQ(data->UseSkinMan(), 1);
    EXPECT_EQ(data->UseSkinWoman(), 2);
    EXPECT_EQ(data->UsePveToilet(), 1);
  }
}

// The rows are steps of one session and build on each other, so their order matters. The first
// click on skin 3 buys it and leaves 1/2/1 worn; the second changes that to 3/2/1.
TEST_F(Shop, ASecondClickOnABoughtItemPutsItToUse) {
  open();
  // Just the sum of the three prices paid below, so the final balance of 0 shows that no equipping
  // click charged again.
  data->OwnGoldCoins(500 + 1200 + 300);
  struct Step {
    SkinType kind;
    int id;
    int man, woman, toilet;  // worn afterwards
  };
  // Skin 6 goes to the woman and leaves the man's 3 alone. The last two steps need one click each,
  // since toilet 1 and skin 1 are owned from the start.
  for (Step s : {Step{SkinType::Skin, 3, 1, 2, 1}, Step{SkinType::Skin, 3, 3, 2, 1},
                 Step{SkinType::Skin, 6, 3, 2, 1}, Step{SkinType::Skin, 6, 3, 6, 1},
                 Step{SkinType::Toilet, 2, 3, 6, 1}, Step{SkinType::Toilet, 2, 3, 6, 2},
                 Step{SkinType::Toilet, 1, 3, 6, 1}, Step{SkinType::Skin, 1, 1, 6, 1}}) {
    click(s.kind, s.id);
    SCOPED_TRACE(std::to_string(s.id) + " -> " + std::to_string(s.man) + "/" +
                 std::to_string(s.woman) + "/" + std::to_string(s.toilet));
    EXPECT_EQ(data->UseSkinMan(), s.man);
    EXPECT_EQ(data->UseSkinWoman(), s.woman);
    EXPECT_EQ(data->UsePveToilet(), s.toilet);
    // An absent key reads as the first-run skin.
    EXPECT_EQ(prefs().getInt("useSkinMan", 1), s.man);
    EXPECT_EQ(prefs().getInt("useSkinWoman", 2), s.woman);
    EXPECT_EQ(prefs().getInt("usePveToilet", 1), s.toilet);
  }
  EXPECT_EQ(data->OwnGoldCoins(), 0);
  EXPECT_EQ(face(SkinType::Skin, 1), "using");
  EXPECT_EQ(face(SkinType::Skin, 3), "own");
  EXPECT_EQ(face(SkinType::Skin, 6), "using");
  EXPECT_EQ(face(SkinType::Skin, 2), "own");
  EXPECT_EQ(face(SkinType::Toilet, 2), "own");
  EXPECT_EQ(face(SkinType::Toilet, 1), "using");
}

// Clicking an owned skin equips it on the character of its sex, unless either character already
// wears it. The steps run in one session, so each check includes the effect of the clicks before
// it.
TEST_F(Shop, AnOwnedSkinWornByEitherCharacterStaysWhereItIs) {
  // Skin 3 is a man's skin, worn here by the woman; skin 5 (a man's) is owned and unworn.
  prefs().setString("ownSkins", "1_2_3_5");
  // Written before open(), because the game reads what is worn when it starts.
  prefs().setInt("useSkinWoman", 3);
  open();
  // Index 2 is id 3. The case depends on this being a man's skin, so a change in the catalogue
  // fails here with a clear cause.
  ASSERT_EQ(data->skinDatas.at(2).sex, Sex::man);
  EXPECT_EQ(face(SkinType::Skin, 3), "using");
  EXPECT_EQ(face(SkinType::Skin, 2), "own");
  click(SkinType::Skin, 3);
  EXPECT_EQ(data->UseSkinMan(), 1) << "a skin the woman wears is not moved to the man";
  EXPECT_EQ(data->UseSkinWoman(), 3);
  click(SkinType::Skin, 1);
  EXPECT_EQ(data->UseSkinMan(), 1);
  EXPECT_EQ(data->UseSkinWoman(), 3);
  // Skin 1 is already on the man by default, with no stored key. Checking that the key is still
  // absent shows the click did nothing, which the value 1 alone could not.
  EXPECT_FALSE(prefs().hasKey("useSkinMan")) << "nothing written";
  click(SkinType::Skin, 5);
  EXPECT_EQ(data->UseSkinMan(), 5);
  EXPECT_EQ(data->UseSkinWoman(), 3) << "the woman's skin is unchanged";
  // Skin 2 is the woman's and nobody wears it by now, so it replaces her 3, while the man keeps 5.
  click(SkinType::Skin, 2);
  EXPECT_EQ(data->UseSkinWoman(), 2);
  EXPECT_EQ(data->UseSkinMan(), 5);
}

// All rows run in one opened shop, so the unlocked items add up: skins 4 and 7 join 1 and 2, and
// toilet 3 joins 1. One click is enough for each, whatever number of videos the item's text asks
// for.
TEST_F(Shop, VideoItemsUnlockAtOnceWithTheKitOff) {
  struct Case {
    Language language;
    SkinType kind;
    int id;
    const char* tip;
  };
  open();
  for (Case c : {Case{Language::Chinese, SkinType::Skin, 4, "获得新皮肤"},
                 Case{Language::English, SkinType::Toilet, 3, "Get new skin"},
                 Case{Language::English, SkinType::Skin, 7, "Get new skin"}}) {
    // Changed while the shop is open, so the tip has to pick its language at the moment it is
    // shown.
    gm->language = c.language;
    SCOPED_TRACE(c.id);
    const auto& entries = c.kind == SkinType::Skin ? data->skinDatas : data->toiletDatas;
    // The row must name a video item that is not owned yet; otherwise the click would buy or equip
    // instead of unlocking.
    ASSERT_EQ(entries.at(c.id - 1).costGoldCoins, 0);
    ASSERT_EQ(face(c.kind, c.id), "notOwn");
    EXPECT_EQ(text(c.kind, c.id, "notOwn/ad/watchTxt"),
              "0/" + std::to_string(entries.at(c.id - 1).costWatchAdTimes));
    click(c.kind, c.id);
    EXPECT_EQ(tip(), c.tip);
    EXPECT_EQ(face(c.kind, c.id), "own") << "unlocked, not in use";
    EXPECT_EQ(data->OwnGoldCoins(), 0);
  }
  EXPECT_EQ(prefs().getString("ownSkins", ""), "1_2_4_7");
  EXPECT_EQ(prefs().getString("ownToilets", ""), "1_3");
}

// The same toilet is clicked twice in each language: first with no coins for the refusal, then
// with 600, its exact price, for the success.
TEST_F(Shop, TipsInBothLanguages) {
  struct Case {
    Language language;
    const char* notEnough;
    const char* bought;
  };
  for (Case c : {Case{Language::Chinese, "金币不足", "购买成功"},
                 Case{Language::English, "Insufficient gold coins", "Purchase succeeded"}}) {
    fl::World w;
    // The toilet bought in the Chinese row must not be owned in the English one, where its first
    // click has to be refused.
    freshStore();
    open();
    gm->language = c.language;
    click(SkinType::Toilet, 4);
    EXPECT_EQ(tip(), c.notEnough);
    data->OwnGoldCoins(600);
    click(SkinType::Toilet, 4);
    EXPECT_EQ(tip(), c.bought);
    EXPECT_EQ(coinText(), "0");
  }
}

// Skin 7 is stored as owned, so a single click equips it. The skeleton is read after going back,
// when the menu must show the new skin in the same session, without a restart.
TEST_F(Shop, ANewManSkinShowsOnTheMenuCharacter) {
  prefs().setString("ownSkins", "1_2_7");
  open();
  click(SkinType::Skin, 7);
  ASSERT_TRUE(shop->node()->find("btnBack")->getComponent<fl::Button>()->click());
  ASSERT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_EQ(describe(ui->mainUI->chara.get()).extra["skeleton"], "skin7");
}

}  // namespace
}  // namespace flushline
