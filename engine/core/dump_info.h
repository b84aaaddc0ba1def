#pragma once
// What a component adds to the scene dump of its node.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {

struct DumpInfo {
  std::optional<std::string> sprite;
  std::optional<std::string> text;
  std::optional<float> fillAmount;
  std::optional<std::vector<Vec3>> linePoints;  // world units
  /// Any other value worth seeing, as text.
  std::map<std::string, std::string> extra;
};

}  // namespace fl
