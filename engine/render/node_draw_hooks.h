#pragma once
// Node draw hooks: a way for modules that come later (skeletal animation) to draw sprites for
// their components without the render module knowing them.
//
// A hook looks at one active node and adds the sprites (and, in the world, lines) it wants
// drawn there. World hooks run
// for nodes of the world (sorted with sprite renderers by sortingOrder); UI hooks run for nodes
// under a canvas, in hierarchy order. An item's transform maps the sprite's own units (world
// units at scale 1, pivot at the origin) to the node's local space.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Node;

struct SpriteDrawItem {
  std::string sprite;  ///< library name
  Affine2 transform;   ///< sprite units to node-local units
  Color color;
};

/// A thick line with round joins (world hooks only).
struct LineDrawItem {
  std::vector<Vec2> points;  ///< world units
  float width = 0.1f;        ///< full width in world units
  Color color;
  bool closed = false;  ///< joins the last point to the first
};

struct NodeDrawing {
  std::vector<SpriteDrawItem> items;  ///< back to front
  std::vector<LineDrawItem> lines;    ///< world hooks only; drawn after the items
  int sortingOrder = 0;               ///< world hooks only
};

enum class DrawSpace { World, Ui };

using NodeDrawHook = std::function<void(const Node& node, NodeDrawing& out)>;

namespace draw_hooks {
/// Adds a hook; returns its id for remove().
int add(DrawSpace space, NodeDrawHook hook);
void remove(int id);
/// Runs every hook of the space for the node into `out`; true when any item or line was added.
bool collect(DrawSpace space, const Node& node, NodeDrawing& out);
bool any(DrawSpace space);
}  // namespace draw_hooks

}  // namespace fl
