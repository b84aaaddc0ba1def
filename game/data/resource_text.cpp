/*
 * Passes the path unchanged to the engine's resource loader and returns its result.
 */
#include "game/data/resource_text.h"

#include "engine/assets/resources.h"

namespace flushline {
std::optional<std::string> readResourceText(const std::string& path) {
  return fl::Resources::loadText(path);
}
}  // namespace flushline
