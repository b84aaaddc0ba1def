/*
 * Turns the command line into Options in two stages. CLI11 fills the flags and texts and checks
 * word lists and existing files; then the texts with a form of their own (frame count, seed,
 * analytics address, screen size, presets) are converted here. The first failure ends the parse
 * with one line on stderr and exit code 2, while an empty result means the start goes on. CLI11
 * writes into the bound fields directly, so after a failure the Options may be partly filled and
 * the caller must stop, as gameMain does.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/number_text.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/platform/platform_profile.h"

namespace fl::app {

bool parsePresetSetting(const std::string& text, PresetSetting& out) {
  // Splits at the first '=' and then at the first ':' after it, so the value may contain both:
  // "k=string:a:b=c" gives key "k" and value "a:b=c". An empty key is refused, an empty string
  // value is not.
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  std::string key = text.substr(0, eq), rest = text.substr(eq + 1);
  auto colon = rest.find(':');
  if (colon == std::string::npos) return false;
  std::string type = rest.substr(0, colon), value = rest.substr(colon + 1);
  // The value stays text even for numbers. Runner::setUp converts it again with the same
  // functions, and the checks below keep its fallback of 0 from hiding a typing error.
  PresetSetting s{key, PresetSetting::Type::String, value};
  if (type == "int") {
    if (!parseWhole(value)) return false;
    s.type = PresetSetting::Type::Int;
  } else if (type == "float") {
    if (!parseDecimal(value)) return false;
    s.type = PresetSetting::Type::Float;
  } else if (type != "string") {
    return false;
  }
  // Written only once everything has passed; on failure the caller's setting is untouched.
  out = s;
  return true;
}

bool parseScreenSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::string_view all = text;
  std::optional<int> w = parseWhole(all.substr(0, x)), h = parseWhole(all.substr(x + 1));
  // Both sides must lie in 1 to 16384: "1080x1920" passes, "0x1920" and "20000x100" do not. Width
  // and height are assigned together afterwards, so a refused text changes neither.
  if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) return false;
  width = *w;
  height = *h;
  return true;
}

namespace {
// Every option error: one line on stderr and exit code 2.
int optionError(std::string message) {
  // The message may quote what the user typed, line breaks included; they become spaces to keep
  // the promise of one line.
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  while (!message.empty() && message.back() == ' ') message.pop_back();
  std::fprintf(stderr, "%s\n", message.c_str());
  return 2;
}

// A whole decimal number that fits `T` (no sign for unsigned types), nothing else.
template <class T>
bool readWhole(const std::string& text, T& out) {
  std::optional<T> v = fl::parseWhole<T>(text);
  // On failure `out` keeps its value, so callers must look at the result.
  if (v) out = *v;
  return v.has_value();
}
}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  // The README shows this help as it stands: change both together (a test compares them).
  CLI::App cli{"Flushline: draw the path, reach the toilet.", "flushline"};
  // Taken as text and converted after the parse, so that a bad number gets a message written here.
  std::string frames, seed;
  std::string screen, platform = o.platform, kit = o.kit ? "on" : "off";
  std::vector<std::string> sets;
  // A check without words, so the help shows only the value's own name.
  auto quiet = [](CLI::Validator v) { return v.description(""); };
  cli.add_flag("--headless", o.headless, "no window; fixed 1/60 s frames");
  cli.add_option("--frames", frames, "stop after N frames")->type_name("N");
  cli.add_option("--script", o.scriptFile, "JSON input script (see README)")
      ->type_name("FILE")
      ->check(quiet(CLI::ExistingFile));
  cli.add_option("--dump-on-exit", o.dumpOnExit, "write the scene dump at exit")->type_name("FILE");
  cli.add_option("--data-dir", o.dataDir, "folder of the stored settings (default: XDG data home)")
      ->type_name("DIR");
  cli.add_option("--data", o.gameData,
                 "folder of the game's data: StreamingAssets, resources, scenes (default: "
                 "found beside the program)")
      ->type_name("DIR");
  auto* seedOpt =
      cli.add_option("--seed", seed, "seed of the random numbers (default 1)")->type_name("N");
  cli.add_option("--lang", o.lang, "system language the engine reports (zh, zh-Hans, en, ...)")
      ->type_name("CODE");
  std::vector<std::string> platforms;
  // The accepted names come from the kit's profile table, so a new profile appears in both the
  // help and the check.
  for (const kit::PlatformProfile* profile : kit::allPlatformProfiles())
    platforms.emplace_back(profile->optionName);
  std::string platformNames;
  // Joins the names with a bar between them and none in front: "a", then "a|b".
  for (const std::string& name : platforms)
    platformNames += (platformNames.empty() ? "" : "|") + name;
  cli.add_option("--platform", platform, "platform flavour (default editor)")
      ->type_name(platformNames)
      ->check(quiet(CLI::IsMember(platforms)));
  cli.add_option("--screen", screen,
                 "screen size in pixels (default 1080x1920); the window opens at that size, "
                 "scaled down to fit the desktop")
      ->type_name("WxH");
  cli.add_option("--set", sets, "write a stored setting before start-up (repeatable)")
      ->type_name("KEY=int:V|float:V|string:V");
  cli.add_option("--scene", o.scene, "first scene (default scenes/start.json of the data)")
      ->type_name("FILE");
  cli.add_option("--asset-url", o.assetUrl,
                 "remote base address of the bundles on the WeChat flavour")
      ->type_name("URL");
  cli.add_option("--kit", kit,
                 "the publisher service kit (default on; off: no ads, rewards granted at once)")
      ->type_name("on|off")
      ->check(quiet(CLI::IsMember({"on", "off"})));
  cli.add_option("--analytics-url", o.analyticsUrl,
                 "base address of the analytics server (tools/analytics-server for a local one)")
      ->type_name("URL");
  cli.add_option("--host-config", o.hostConfig,
                 "behaviour of the simulated Android host and WeChat platform (JSON)")
      ->type_name("FILE")
      ->check(quiet(CLI::ExistingFile));
  cli.add_option("--renderer", o.renderer,
                 "how the window draws (default auto: our own rasteriser where the only GL is a "
                 "software one, else GL)")
      ->type_name("auto|gl|surface")
      ->check(quiet(CLI::IsMember({"auto", "gl", "surface"})));
  cli.add_flag("--trace-startup", o.traceStartup,
               "print where the time to the first frame went (startup PHASE MS lines)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // The help exceptions derive from ParseError in CLI11, so they must be caught before it;
    // otherwise --help would end as an option error with code 2. exit() prints the help and
    // returns the code to stop with.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return optionError(e.what() + std::string(" (see --help)"));
  }
  if (!frames.empty()) {
    long n = -1;
    // 0 is accepted: a headless run then steps no frame, while a window still runs one, since it
    // compares the count after the frame.
    if (!readWhole(frames, n) || n < 0)
      return optionError("--frames: expected a whole number, 0 or more, got \"" + frames + "\"");
    o.frames = n;
  }
  // Tests whether --seed was given at all. Without it o.seed stays empty and the runner seeds with
  // 1.
  if (*seedOpt) {
    unsigned long n = 0;
    if (!readWhole(seed, n))
      return optionError("--seed: expected a whole number, 0 or more, got \"" + seed + "\"");
    o.seed = n;
  }
  if (!o.analyticsUrl.empty()) {
    // An empty answer means the address is acceptable; otherwise it is a phrase that completes
    // "expected ...".
    std::string why = kit::LmGameAnalytics::mainUrlRefusal(o.analyticsUrl);
    if (!why.empty())
      return optionError("--analytics-url: expected " + why + ", got \"" + o.analyticsUrl + "\"");
  }
  // Platform and kit were parsed into locals that began with the defaults of `o`, so copying them
  // back changes nothing when the options were not given.
  o.platform = platform;
  o.kit = kit == "on";
  if (!screen.empty() && !parseScreenSize(screen, o.screenWidth, o.screenHeight)) {
    return optionError("--screen: expected WxH, got \"" + screen + "\"");
  }
  // Kept in command-line order, which is also the order the runner writes them in, so for a
  // repeated key the last one is written last.
  for (auto& s : sets) {
    PresetSetting p;
    if (!parsePresetSetting(s, p)) {
      return optionError("--set: expected KEY=int:V|float:V|string:V, got \"" + s + "\"");
    }
    o.settings.push_back(p);
  }
  return std::nullopt;
}

}  // namespace fl::app
