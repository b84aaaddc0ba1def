#pragma once
// World-space boxes of level nodes, for the prover's geometric measures: where a collider sits,
// how far two boxes stand apart and the level's nodes by tag.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {
class Node;
}

namespace flushline::levelprove {

/// An axis-aligned world box.
struct WorldBox {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;

  fl::Vec2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
  /// The box moved by `d`.
  WorldBox shifted(fl::Vec2 d) const { return {minX + d.x, minY + d.y, maxX + d.x, maxY + d.y}; }
  /// The distance between the two boxes' edges; 0 when they touch or overlap.
  float gap(const WorldBox& o) const;
  bool overlaps(const WorldBox& o) const { return gap(o) <= 0; }
};

/// The world box around the first box collider of `node` (its offset, size, and the node's
/// scale and rotation applied); none when it has none.
std::optional<WorldBox> ColliderBoxOf(const fl::Node* node);

/// Every node under `root` (not `root` itself), at any depth, whose tag is `tag`.
std::vector<fl::Node*> NodesTagged(const fl::Node* root, const std::string& tag);

}  // namespace flushline::levelprove
