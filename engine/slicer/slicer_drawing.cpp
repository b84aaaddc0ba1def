/*
 * Adds the slicer's strokes to a node's drawing. A single world-space hook goes through the node's
 * components and turns a running swipe into an edge and a core stroke, and a ColliderOutline into
 * one stroke per enabled collider. It only reads the components; results go into the NodeDrawing,
 * whose one sorting order all these strokes share.
 */
#include "engine/slicer/slicer_drawing.h"

#include "engine/core/node.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/collider_shape_outline.h"
#include "engine/slicer/polygon_math.h"
#include "engine/slicer/slicer_controller.h"

namespace fl {

namespace {

void drawOutlines(const Node& node, const ColliderOutline& outline, NodeDrawing& out) {
  Affine2 toWorld = node.worldMatrix();
  bool any = false;
  for (Collider2D* c : node.getComponents<Collider2D>()) {
    if (!c->enabled()) continue;
    std::vector<Vec2> points = localColliderOutline(*c);
    for (Vec2& p : points) p = toWorld.apply(p);
    out.lines.push_back({std::move(points), outline.lineWidth(), outline.color(), hasArea(*c)});
    any = true;
  }
  // Raises the order to the sprite's but never lowers it: 0 with a sprite at 5 becomes 5, while 7
  // stays 7.
  if (any)
    if (auto* sprite = node.getComponent<SpriteRenderer>())
      out.sortingOrder = std::max(out.sortingOrder, sprite->sortingOrder());
}

void drawSlicerParts(const Node& node, NodeDrawing& out) {
  for (auto& c : node.components()) {
    if (!c->enabled()) continue;
    if (auto* controller = dynamic_cast<const SlicerController*>(c.get())) {
      if (!controller->swiping() || controller->lineWidth() <= 0) continue;
      std::vector<Vec2> swipe{controller->swipeStart(), controller->swipeEnd()};
      // The edge goes in before the core so that it lies beneath; by default it is 0.14 + 2 * 0.06
      // = 0.26 wide.
      if (controller->edgeWidth() > 0)
        out.lines.push_back({swipe, controller->lineWidth() + 2 * controller->edgeWidth(),
                             controller->edgeColor(), false});
      out.lines.push_back(
          {std::move(swipe), controller->lineWidth(), controller->lineColor(), false});
      // Replaces an order set by an outline earlier on this node; a later outline can only raise
      // it.
      out.sortingOrder = controller->lineSortingOrder();
    } else if (auto* outline = dynamic_cast<const ColliderOutline*>(c.get())) {
      if (outline->lineWidth() > 0) drawOutlines(node, *outline, out);
    }
  }
}

}  // namespace

void installSlicerDrawing() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  draw_hooks::add(DrawSpace::World, drawSlicerParts);
}

}  // namespace fl
