#pragma once
// Test support: the "screenRect" a dump gives a UI node or a world node's drawing.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace fl::test {

/// Screen pixels, origin at the bottom left.
struct PixelRect {
  float l = 0, b = 0, r = 0, t = 0;
  /// A pixel of touching is not covering.
  bool overlaps(const PixelRect& o) const {
    return l < o.r - 1 && o.l < r - 1 && b < o.t - 1 && o.b < t - 1;
  }
};

/// Reads a dump entry's "screenRect"; false when it has none.
inline bool screenRect(const nlohmann::json& node, PixelRect& out) {
  return node.contains("screenRect") && node["screenRect"].is_string() &&
         std::sscanf(node["screenRect"].get<std::string>().c_str(), "%f %f %f %f", &out.l, &out.b,
                     &out.r, &out.t) == 4;
}

}  // namespace fl::test
