#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace fl::app {

bool parsePresetSetting(const std::string& text, PresetSetting& out) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  std::string key = text.substr(0, eq), rest = text.substr(eq + 1);
  auto colon = rest.find(':');
  if (colon == std::string::npos) return false;
  std::string type = rest.substr(0, colon), value = rest.substr(colon + 1);
  PresetSetting s{key, PresetSetting::Type::String, value};
  if (type == "int") {
    int v;
    auto r = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) return false;
    s.type = PresetSetting::Type::Int;
  } else if (type == "float") {
    float v;
    auto r = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) return false;
    s.type = PresetSetting::Type::Float;
  } else if (type != "string") {
    return false;
  }
  out = s;
  return true;
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* b = text.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
  if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() ||
      r2.ptr != b + text.size() || w <= 0 || h <= 0 || w > 16384 || h > 16384)
    return false;
  width = w;
  height = h;
  return true;
}

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Flushline: draw the path, reach the toilet."};
  long frames = -1;
  unsigned long seed = 0;
  std::string screen, platform = o.platform, kit = o.kit ? "on" : "off";
  std::vector<std::string> sets;
  cli.add_flag("--headless", o.headless, "Run without a window at a fixed 1/60 s step");
  cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--script", o.scriptFile, "JSON script of input events")->check(CLI::ExistingFile);
  cli.add_option("--dump-on-exit", o.dumpOnExit, "Write the scene dump to FILE at exit");
  cli.add_option("--data-dir", o.dataDir, "Folder of the stored settings");
  cli.add_option("--data", o.gameData,
                 "Folder of the game's data (StreamingAssets, resources, scenes); default: found "
                 "beside the program");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--lang", o.lang, "System language the engine reports (zh, en, ...)");
  cli.add_option("--platform", platform, "editor, android or wechat")
      ->check(CLI::IsMember({"editor", "android", "wechat"}));
  cli.add_option("--screen", screen, "Screen size WxH in pixels (default 1080x1920)");
  cli.add_option("--set", sets, "KEY=int:V|float:V|string:V, written before start-up");
  cli.add_option("--scene", o.scene, "First scene file (scene data JSON)");
  cli.add_option("--asset-url", o.assetUrl, "Remote base address of the web build's bundles");
  cli.add_option("--kit", kit, "The service kit: on (default), or off (no ads, free rewards)")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--analytics-url", o.analyticsUrl, "Base address of the analytics server");
  cli.add_option("--host-config", o.hostConfig,
                 "JSON file of the simulated Android host's behaviour")
      ->check(CLI::ExistingFile);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (frames >= 0) o.frames = frames;
  if (*seedOpt) o.seed = seed;
  o.platform = platform;
  o.kit = kit == "on";
  if (!screen.empty() && !parseScreenSize(screen, o.screenWidth, o.screenHeight)) {
    std::fprintf(stderr, "--screen: expected WxH, got \"%s\"\n", screen.c_str());
    return 2;
  }
  for (auto& s : sets) {
    PresetSetting p;
    if (!parsePresetSetting(s, p)) {
      std::fprintf(stderr, "--set: expected KEY=int:V|float:V|string:V, got \"%s\"\n", s.c_str());
      return 2;
    }
    o.settings.push_back(p);
  }
  return std::nullopt;
}

}  // namespace fl::app
