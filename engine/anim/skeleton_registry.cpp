/*
 * Keeps shared references to skeleton data in one process-wide map sorted by name, so replacing or
 * removing an entry leaves holders of the old data unaffected.
 */
#include "engine/anim/skeleton_registry.h"

#include <map>

#include "engine/anim/skeleton_data.h"

namespace fl::skeletons {

namespace {
// Built on first call, so it can be used during static initialisation; std::less<> lets lookups
// take a string_view without building a string.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& table() {
  static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> t;
  return t;
}
}  // namespace

void add(std::shared_ptr<const SkeletonData> data) {
  if (!data) return;
  // Copied first, since data is moved away in the next call.
  std::string name = data->name();
  add(std::move(name), std::move(data));
}

void add(std::string name, std::shared_ptr<const SkeletonData> data) {
  if (!data) return;
  table()[std::move(name)] = std::move(data);
}

std::shared_ptr<const SkeletonData> find(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second;
}

bool remove(std::string_view name) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  table().erase(it);
  return true;
}

void clear() {
  table().clear();
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [name, data] : table()) out.push_back(name);
  return out;
}

}  // namespace fl::skeletons
