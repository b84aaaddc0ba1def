// Stored values: the player's settings as another run (or another hand) left them. Each input
// line is "<i|f|s>key=value" (an int, a float or a text); the game's data manager then reads
// the store at start and the scene dump lists it.
#include <cstdlib>

#include "app/dump.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/storage/stored_settings.h"
#include "fuzz/fuzz_support.h"
#include "game/data/data_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  static bool once = [] {
    fl::fuzz::useGameBuild();
    fl::StoredSettings::open((fl::fuzz::scratch("stored") / "data").string());
    return true;
  }();
  (void)once;
  fl::StoredSettings& store = fl::StoredSettings::current();
  store.deleteAll();
  std::string_view in = fl::fuzz::text(data, size);
  while (!in.empty()) {
    size_t end = in.find('\n');
    std::string_view line = in.substr(0, end);
    in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
    size_t eq = line.find('=');
    if (line.size() < 2 || eq == std::string_view::npos) continue;
    std::string key(line.substr(1, eq - 1));
    std::string value(line.substr(eq + 1));
    if (line[0] == 'i')
      store.setInt(key, static_cast<int>(std::strtol(value.c_str(), nullptr, 10)));
    else if (line[0] == 'f')
      store.setFloat(key, std::strtof(value.c_str(), nullptr));
    else
      store.setString(key, value);
  }
  fl::World world;
  auto* dm = fl::Node::create("Root")->addComponent<flushline::DataManager>();
  dm->InitGameData();
  dm->AddGoldCoins(100);
  std::vector<fl::app::DumpSetting> settings;
  for (const fl::StoredSetting& s : store.all()) {
    std::string value = s.text();
    if (s.type() == fl::SettingType::String) value = fl::app::quoteJson(value);
    settings.push_back({s.key, std::string(fl::settingTypeName(s.type())), value});
  }
  fl::app::dumpScene(world, settings);
  return 0;
}
