/*
 * Keeps a map from type name to factory, which create() looks up and calls.
 */
#include "engine/core/registry.h"

#include <map>

#include "engine/core/component.h"

namespace fl::registry {
namespace {
// Built on first use, so add() may run during static initialisation; std::less<> lets find() take
// a string_view without making a string.
std::map<std::string, Factory, std::less<>>& table() {
  static std::map<std::string, Factory, std::less<>> t;
  return t;
}
}  // namespace

void add(std::string name, Factory factory) {
  table()[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> create(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second();
}

bool has(std::string_view name) {
  return table().find(name) != table().end();
}

}  // namespace fl::registry
