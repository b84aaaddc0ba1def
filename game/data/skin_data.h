#pragma once
// The skin catalogue: character skins and toilet skins with their prices.
#include <optional>
#include <string_view>
#include <vector>

namespace flushline {

enum class SkinType { Skin = 0, Toilet = 1 };
enum class Sex { man = 0, woman = 1 };

/// One catalogue entry.
struct SkinData {
  int id = 0;  // 1-based within its kind
  SkinType skinType = SkinType::Skin;
  int costGoldCoins = 0;     // 0: unlocked by rewarded videos instead
  int costWatchAdTimes = 0;  // videos shown as the unlock target in the shop
  Sex sex = Sex::man;        // who wears a character skin
};

struct SkinCatalogue {
  std::vector<SkinData> skins;    // character skins in document order
  std::vector<SkinData> toilets;  // toilet skins in document order
};

/// Reads the catalogue XML: a top-level "skins" element whose child elements are entries and
/// whose entries' child elements are fields (id, skinType, costGoldCoins, costWatchAdTimes, sex).
/// Unknown fields are ignored, missing ones keep their defaults, an unparsable number keeps
/// the default with an error line. A document without "skins" gives std::nullopt.
std::optional<SkinCatalogue> parseSkinCatalogue(std::string_view xml);

}  // namespace flushline
