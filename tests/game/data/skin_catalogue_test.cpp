/*
 * Checks parseSkinCatalogue twice over: on the shipped skin.xml, whose counts and numbering must
 * match the game's constants, and on small inline documents that pin down defaults, ordering and
 * refusal. The parser takes the whole text and returns a result that tests false when the document
 * is refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/data/skin_data.h"
#include "game/shell/const.h"

namespace flushline {
namespace {

TEST(SkinCatalogue, ShippedCatalogueHoldsSevenSkinsAndSixToiletsNumberedInOrder) {
  std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/content/resources/xml/skin.xml");
  std::stringstream ss;
  ss << in.rdbuf();
  auto cat = parseSkinCatalogue(ss.str());
  ASSERT_TRUE(cat);
  ASSERT_EQ(cat->skins.size(), size_t(Const::CharaSkinCount));
  ASSERT_EQ(cat->toilets.size(), size_t(Const::TotileSkinCount));
  // Ids must equal position plus one, so a gap, a duplicate or a reordered entry in the shipped
  // file fails here.
  for (size_t i = 0; i < cat->skins.size(); ++i) EXPECT_EQ(cat->skins[i].id, int(i + 1));
  for (size_t i = 0; i < cat->toilets.size(); ++i) EXPECT_EQ(cat->toilets[i].id, int(i + 1));
  EXPECT_EQ(cat->skins[0].sex, Sex::man) << "skin 1 is the man's";
  EXPECT_EQ(cat->skins[1].sex, Sex::woman) << "skin 2 is the woman's";
  for (auto& s : cat->skins) {
    // Skins 1 and 2 are exempt because a new player already owns them.
    if (s.id <= 2) continue;
    EXPECT_TRUE(s.costGoldCoins > 0 || s.costWatchAdTimes > 0) << "skin " << s.id << " has a price";
  }
}

// The skinType field, not the element name, sorts an entry: "anything" lands among the toilets.
TEST(SkinCatalogue, EntryNamesAreIgnoredAndFieldsHaveDefaults) {
  auto cat = parseSkinCatalogue(R"(<skins>
      <anything><id>1</id><skinType>Toilet</skinType><costGoldCoins>30</costGoldCoins></anything>
      <skin><id>2</id><sex>woman</sex><colour>red</colour></skin>
      <skin><id>3</id><skinType>Hat</skinType><sex>child</sex><costWatchAdTimes>4</costWatchAdTimes></skin>
      <toilet><id>2</id><skinType>Toilet</skinType></toilet>
    </skins>)");
  ASSERT_TRUE(cat);
  ASSERT_EQ(cat->toilets.size(), 2u);
  EXPECT_EQ(cat->toilets[0].costGoldCoins, 30);
  EXPECT_EQ(cat->toilets[1].id, 2) << "document order is kept";
  ASSERT_EQ(cat->skins.size(), 2u);
  EXPECT_EQ(cat->skins[0].sex, Sex::woman);
  EXPECT_EQ(cat->skins[0].costGoldCoins, 0);
  EXPECT_EQ(cat->skins[1].skinType, SkinType::Skin) << "unknown kind reads as a character skin";
  EXPECT_EQ(cat->skins[1].sex, Sex::man) << "unknown sex reads as man";
  EXPECT_EQ(cat->skins[1].costWatchAdTimes, 4);
}

// A bad document is refused whole, even the well-formed "<other/>" with its wrong root, while a
// bad value costs only its own field: "x1" leaves the id at 0 and " 40 " still reads as 40.
TEST(SkinCatalogue, MalformedDocumentsAndValues) {
  for (const char* bad : {"", "<skins>", "<other/>", "not xml at all <"})
    EXPECT_FALSE(parseSkinCatalogue(bad)) << bad;
  auto cat = parseSkinCatalogue(
      "<skins><s><id>x1</id><costGoldCoins> 40 </costGoldCoins></s><!-- note --></skins>");
  ASSERT_TRUE(cat);
  ASSERT_EQ(cat->skins.size(), 1u);
  EXPECT_EQ(cat->skins[0].id, 0) << "an unparsable id keeps its default";
  EXPECT_EQ(cat->skins[0].costGoldCoins, 40);
}

}  // namespace
}  // namespace flushline
