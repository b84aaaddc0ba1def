#pragma once
// Launch options of the flushline command, read once at start.
#include <optional>
#include <string>
#include <vector>

namespace fl::app {

/// One --set KEY=TYPE:VALUE: a stored setting written before start-up.
struct PresetSetting {
  std::string key;
  enum class Type { Int, Float, String } type = Type::String;
  std::string value;
};

struct Options {
  bool headless = false;
  bool traceStartup = false;   ///< print where start-up time went (phase, ms)
  std::optional<long> frames;  // stop after this many frames
  std::string scriptFile;
  std::string dumpOnExit;
  std::string dataDir;   // stored settings (--data-dir)
  std::string gameData;  // read-only game data (--data); empty: found beside the program
  std::optional<unsigned long> seed;
  std::string lang;  // empty: from the environment
  std::string platform = "editor";
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<PresetSetting> settings;
  std::string scene;              // first scene file; empty: the built-in first scene
  std::string assetUrl;           // remote base address of the web build's bundles
  bool kit = true;                // --kit on|off: the service kit's master switch
  std::string analyticsUrl;       // empty: the kit's default analytics host
  std::string hostConfig;         // behaviour of the simulated host; empty: built-in defaults
  std::string renderer = "auto";  // --renderer auto|gl|surface: how the window draws
};

/// Parses argv. On --help or a bad option, prints and returns the exit code to stop with.
/// Returns std::nullopt on success.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

/// Parses "KEY=int:5", "KEY=float:0.5", "KEY=string:text". False when malformed.
bool parsePresetSetting(const std::string& text, PresetSetting& out);
/// Parses "WxH" with positive sizes. False when malformed.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace fl::app
