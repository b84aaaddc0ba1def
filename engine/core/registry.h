#pragma once
// Component types by name, so scene data can create them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fl {

class Component;

namespace registry {
using Factory = std::function<std::unique_ptr<Component>()>;
/// Registers (or replaces) a type's factory under its name.
void add(std::string name, Factory factory);
/// A new component of that type, or null when the name is unknown.
std::unique_ptr<Component> create(std::string_view name);
bool has(std::string_view name);

/// Registers T under its FL_COMPONENT name.
template <class T>
void add() {
  add(T::staticTypeName(), [] { return std::make_unique<T>(); });
}
}  // namespace registry

}  // namespace fl
