#pragma once
// The outline of a collider as a polygon in its node's local units (offset included).
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Collider2D;
class Node;

/// Sides of the polygon that stands for a circle collider.
inline constexpr int kCircleOutlineSides = 24;

/// Box: its four corners; circle: a 24-sided polygon; polygon: its points; edge: its open
/// chain. Counter-clockwise for closed shapes. Node-local units, the collider's offset added.
std::vector<Vec2> localColliderOutline(const Collider2D& collider);
/// True for box, circle and polygon colliders (shapes with an area).
bool hasArea(const Collider2D& collider);
/// The node's first enabled box, circle or polygon collider; null when none.
Collider2D* solidCollider(const Node& node);

}  // namespace fl
