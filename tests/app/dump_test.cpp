/*
 * Feeds dumpScene a fresh World and hand-made settings, each a name, a type and a value already
 * written as JSON text, then parses the result and compares it with what went in. Numbers go in
 * bare and strings pass through quoteJson first. The ordered JSON type keeps keys as they were
 * written, so the order of the settings can be checked too.
 */
#include "app/dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace fl::app {
namespace {

using json = nlohmann::ordered_json;

TEST(Dump, StoredTextsThatAreNotUtf8PrintWithReplacementCharacters) {
  World world;
  const std::pair<std::string, std::string> cases[] = {
      {"a\xff"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                           // a byte that never starts a character
      {"\xC3", "\xEF\xBF\xBD"},        // a character cut short
      {"ok \xC3\xA9", "ok \xC3\xA9"},  // valid text stays as it is
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& [stored, shown] : cases) {
    std::string text = dumpScene(world, {{"name", "string", quoteJson(stored)}});
    // Parsing without exceptions gives a discarded value on bad input. The parser refuses invalid
    // UTF-8, so a stray byte such as 0xff left in the dump fails here.
    json doc = json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << text;
    EXPECT_EQ(doc["settings"]["name"]["value"], shown) << text;
  }
}

TEST(Dump, SettingsKeepTheirOrderAndValues) {
  World world;
  std::vector<DumpSetting> settings = {{"zeta", "int", "3"},
                                       {"alpha", "float", "0.5"},
                                       {"mid", "string", quoteJson("x")},
                                       {"deep", "string", std::string(100, '[')}};
  json doc = json::parse(dumpScene(world, settings));
  std::vector<std::string> keys;
  for (auto& [k, v] : doc["settings"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "deep"}));
  EXPECT_EQ(doc["settings"]["zeta"], (json{{"type", "int"}, {"value", 3}}));
  EXPECT_EQ(doc["settings"]["alpha"]["value"], 0.5);
  EXPECT_EQ(doc["settings"]["mid"]["value"], "x");
  EXPECT_EQ(doc["settings"]["deep"]["value"], std::string(100, '[')) << "unreadable: as text";
}

}  // namespace
}  // namespace fl::app
