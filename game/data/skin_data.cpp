/*
 * Turns the catalogue XML into two lists, one per kind, in a single pass over the entries. Each
 * entry starts from the SkinData defaults and its fields overwrite them one by one, so a bad field
 * costs only that field, while a document that does not parse gives no catalogue at all.
 */
#include "game/data/skin_data.h"

#include <pugixml.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace flushline {

namespace {
// Trims blanks and line breaks at both ends first, so " 300\n" reads as 300. The output is written
// only on success, which is what keeps a field's default after a bad number.
bool parseInt(std::string_view text, int& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t' ||
                           text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  std::optional<int> v = fl::parseWhole(text);
  if (v) out = *v;
  return v.has_value();
}
}  // namespace

std::optional<SkinCatalogue> parseSkinCatalogue(std::string_view xml) {
  pugi::xml_document doc;
  auto result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    fl::log::error(std::string("Skin catalogue does not parse: ") + result.description());
    return std::nullopt;
  }
  pugi::xml_node skins = doc.child("skins");
  if (!skins) {
    fl::log::error("Skin catalogue has no \"skins\" element.");
    return std::nullopt;
  }
  SkinCatalogue cat;
  for (pugi::xml_node entry : skins.children()) {
    // Skips nodes that are not elements, such as loose text between entries, which would otherwise
    // add default entries.
    if (entry.type() != pugi::node_element) continue;
    SkinData d;
    // The list is chosen after this loop, so skinType may stand anywhere among the fields. Without
    // one the entry counts as a character skin.
    for (pugi::xml_node field : entry.children()) {
      if (field.type() != pugi::node_element) continue;
      std::string_view name = field.name();
      // Points into the parsed document, so it must not outlive doc; the fields kept in SkinData
      // are plain values.
      std::string_view value = field.text().get();
      auto number = [&](int& out) {
        if (!parseInt(value, out))
          fl::log::error("Skin catalogue: \"" + std::string(value) + "\" is not a number in " +
                         std::string(name) + ".");
      };
      if (name == "id")
        number(d.id);
      else if (name == "skinType")
        d.skinType = value == "Toilet" ? SkinType::Toilet : SkinType::Skin;
      else if (name == "costGoldCoins")
        number(d.costGoldCoins);
      else if (name == "costWatchAdTimes")
        number(d.costWatchAdTimes);
      else if (name == "sex")
        d.sex = value == "woman" ? Sex::woman : Sex::man;
    }
    (d.skinType == SkinType::Toilet ? cat.toilets : cat.skins).push_back(d);
  }
  return cat;
}

}  // namespace flushline
