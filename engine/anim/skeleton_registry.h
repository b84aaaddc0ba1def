#pragma once
// The skeleton registry: loaded skeleton data by name ("skin3"), filled by whoever loads the
// skeleton bundle and read by skeleton components whose scene data names their skeleton.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fl {
class SkeletonData;
}

namespace fl::skeletons {
/// Registers (or replaces) data under its own name. Null is ignored.
void add(std::shared_ptr<const SkeletonData> data);
/// Registers (or replaces) data under `name`. Null is ignored.
void add(std::string name, std::shared_ptr<const SkeletonData> data);
/// The data registered under `name`, or null (nothing is logged: callers say what was missing).
std::shared_ptr<const SkeletonData> find(std::string_view name);
/// Forgets `name`; components that hold the data keep it. False when it was not registered.
bool remove(std::string_view name);
void clear();
/// Registered names in ascending order.
std::vector<std::string> names();
}  // namespace fl::skeletons
