/*
 * Turns a collider into a list of points that other geometry code can work on, and picks out the
 * collider of a node that encloses an area.
 */
#include "engine/slicer/collider_shape_outline.h"

#include "engine/core/node.h"
#include "engine/physics/collider_2d.h"
#include "engine/slicer/polygon_math.h"

namespace fl {

std::vector<Vec2> localColliderOutline(const Collider2D& collider) {
  ColliderShape shape = collider.shape();
  Vec2 o = collider.offset();
  std::vector<Vec2> out;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      Vec2 h = shape.size * 0.5f;
      out = {{o.x - h.x, o.y - h.y},
             {o.x + h.x, o.y - h.y},
             {o.x + h.x, o.y + h.y},
             {o.x - h.x, o.y + h.y}};
      break;
    }
    case ColliderShape::Kind::Circle:
      out = polygon::circle(o, shape.radius, kCircleOutlineSides);
      break;
    case ColliderShape::Kind::Polygon:
      for (Vec2 p : shape.points) out.push_back(p + o);
      // The shape's points may run clockwise; callers rely on closed outlines being
      // counter-clockwise.
      out = polygon::counterClockwise(std::move(out));
      break;
    // An open chain has no winding, so its points keep their order.
    case ColliderShape::Kind::Edge:
      for (Vec2 p : shape.points) out.push_back(p + o);
      break;
  }
  return out;
}

bool hasArea(const Collider2D& collider) {
  return collider.shape().kind != ColliderShape::Kind::Edge;
}

Collider2D* solidCollider(const Node& node) {
  // With several suitable colliders, the order of getComponents() decides.
  for (Collider2D* c : node.getComponents<Collider2D>())
    if (c->enabled() && hasArea(*c)) return c;
  return nullptr;
}

}  // namespace fl
