#pragma once
// The scene dump: what a headless run shows of the game, as JSON.
#include <string>
#include <vector>

namespace fl {
class World;
}

namespace fl::app {

/// One stored setting as the dump lists it.
struct DumpSetting {
  std::string key;
  std::string type;   // "int", "float" or "string"
  std::string value;  // the value as JSON text (a number or a quoted string)
};

/// `text` as a JSON string literal.
std::string quoteJson(const std::string& text);

/// The dump of `world` as JSON text: frame, time, every node depth first (path, name, tag,
/// active flags, world and local position, rotation z, local scale, component types and what
/// they describe), then "settings".
std::string dumpScene(const World& world, const std::vector<DumpSetting>& settings);

}  // namespace fl::app
