/*
 * Measures level nodes as axis-aligned world boxes: a collider's local corners go through the
 * node's transform into a WorldBox, whose edges gap() compares, and a recursive walk gathers nodes
 * by tag.
 */
#include "tools/levelprove/world_box.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/physics/box_collider_2d.h"

namespace flushline::levelprove {

float WorldBox::gap(const WorldBox& o) const {
  // With min <= max, at most one difference is positive; 3 apart in x and 4 in y gives 5.
  float dx = std::max({0.0f, o.minX - maxX, minX - o.maxX});
  float dy = std::max({0.0f, o.minY - maxY, minY - o.maxY});
  return std::hypot(dx, dy);
}

std::optional<WorldBox> ColliderBoxOf(const fl::Node* node) {
  auto* box = node ? node->getComponent<fl::BoxCollider2D>() : nullptr;
  if (!box) return std::nullopt;
  fl::Vec2 o = box->offset(), h = box->size() * 0.5f;
  // Starts inverted so the first corner replaces each bound; rotation can make any of the four the
  // extreme.
  WorldBox out{1e9f, 1e9f, -1e9f, -1e9f};
  for (fl::Vec2 corner :
       {fl::Vec2{-h.x, -h.y}, fl::Vec2{h.x, -h.y}, fl::Vec2{h.x, h.y}, fl::Vec2{-h.x, h.y}}) {
    fl::Vec3 w = node->transformPoint({o.x + corner.x, o.y + corner.y, 0});
    out.minX = std::min(out.minX, w.x);
    out.minY = std::min(out.minY, w.y);
    out.maxX = std::max(out.maxX, w.x);
    out.maxY = std::max(out.maxY, w.y);
  }
  return out;
}

namespace {
void collect(const fl::Node* n, const std::string& tag, std::vector<fl::Node*>& out) {
  for (auto& c : n->children()) {
    if (c->tag() == tag) out.push_back(c.get());
    collect(c.get(), tag, out);
  }
}
}  // namespace

std::vector<fl::Node*> NodesTagged(const fl::Node* root, const std::string& tag) {
  std::vector<fl::Node*> out;
  if (root) collect(root, tag, out);
  return out;
}

}  // namespace flushline::levelprove
