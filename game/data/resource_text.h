#pragma once
// Built-in text resources for the player data (the skin catalogue).
#include <optional>
#include <string>

namespace flushline {
/// The text of the built-in resource at `path` ("xml/skin"), or std::nullopt.
std::optional<std::string> readResourceText(const std::string& path);
}  // namespace flushline
