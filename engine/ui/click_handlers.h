#pragma once
// Click handlers by name: a component registers the handlers it offers ("BtnStart"), and a
// button bound to that name in scene data runs the one registered by a component of its own
// node or of the nearest ancestor that has one.
#include <functional>
#include <string>
#include <string_view>

namespace fl {
class Component;
class Node;
}  // namespace fl

namespace fl::ui {

using ClickHandler = std::function<void()>;

/// Registers (or replaces) `owner`'s handler of that name; it goes when the owner is destroyed.
void addClickHandler(const Component& owner, std::string name, ClickHandler handler);
void removeClickHandlers(const Component& owner);
/// The handler a button on `node` runs for `name`: the node first, then its ancestors; null
/// when none has it.
const ClickHandler* findClickHandler(const Node& node, std::string_view name);

}  // namespace fl::ui
