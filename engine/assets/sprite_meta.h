#pragma once
// How a sprite sits in the world: its pivot and its scale, from the optional sidecar
// "<name>.png.meta" stored beside the picture: {"pivot": [x, y], "pixelsPerUnit": n}.
#include <string_view>

#include "engine/core/math.h"

namespace fl {

struct SpriteMeta {
  /// Pivot as a fraction of the picture's size, from its bottom-left corner: [0.5, 0.5] is
  /// the centre.
  Vec2 pivot{0.5f, 0.5f};
  /// Picture pixels per world unit; always > 0.
  float pixelsPerUnit = 100.f;

  /// Reads sidecar JSON. A malformed document or field logs one error line naming `source`
  /// and keeps the default of what it could not read.
  static SpriteMeta parse(std::string_view json, std::string_view source);
  bool operator==(const SpriteMeta&) const = default;
};

}  // namespace fl
