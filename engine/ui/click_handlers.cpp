/*
 * Keeps one process-wide table from a component's id to the handlers it registered by name. A
 * lookup climbs from the button's node towards the root, and entries of destroyed owners are swept
 * out now and then while others register.
 */
#include "engine/ui/click_handlers.h"

#include <unordered_map>
#include <vector>

#include "engine/core/node.h"

namespace fl::ui {

namespace {
// Index 1 with generation 2 gives 0x100000002, so ids that share an index but differ in generation
// get separate entries.
uint64_t keyOf(ObjectId id) {
  return (uint64_t{id.index} << 32) | id.generation;
}

struct Owned {
  ObjectId owner;
  std::vector<std::pair<std::string, ClickHandler>> handlers;
};

std::unordered_map<uint64_t, Owned>& table() {
  static std::unordered_map<uint64_t, Owned> t;
  return t;
}

void dropDead() {
  std::erase_if(table(), [](const auto& e) { return !objects::alive(e.second.owner); });
}
}  // namespace

void addClickHandler(const Component& owner, std::string name, ClickHandler handler) {
  static size_t adds = 0;
  if (++adds % 64 == 0) dropDead();
  auto& entry = table()[keyOf(owner.id())];
  entry.owner = owner.id();
  // Replacing in place keeps each name unique within an owner.
  for (auto& [n, h] : entry.handlers)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  entry.handlers.emplace_back(std::move(name), std::move(handler));
}

void removeClickHandlers(const Component& owner) {
  table().erase(keyOf(owner.id()));
}

// The result points into the table, so adding to or removing that owner's handlers can leave it
// dangling. An empty handler counts as none, and the search goes on.
const ClickHandler* findClickHandler(const Node& node, std::string_view name) {
  auto& t = table();
  if (t.empty()) return nullptr;
  for (const Node* n = &node; n; n = n->parent())
    for (auto& c : n->components()) {
      auto it = t.find(keyOf(c->id()));
      if (it == t.end()) continue;
      for (auto& [hn, h] : it->second.handlers)
        if (hn == name && h) return &h;
    }
  return nullptr;
}

}  // namespace fl::ui
