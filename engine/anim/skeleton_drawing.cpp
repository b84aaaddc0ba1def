/*
 * Gives the renderer one collector per skeleton component type, world and UI; each copies the draw
 * items of an enabled component into its node's drawing.
 */
#include "engine/anim/skeleton_drawing.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/node.h"
#include "engine/render/node_draw_hooks.h"

namespace fl {

namespace {
template <class T>
void collect(const Node& n, NodeDrawing& out) {
  auto* s = n.getComponent<T>();
  if (!s || !s->enabled()) return;
  for (auto& item : s->drawItems()) out.items.push_back({item.sprite, item.transform, item.color});
}
}  // namespace

void installSkeletonDrawing() {
  // Set before the hooks are added, so later calls add no second copy of them.
  static bool installed = false;
  if (installed) return;
  installed = true;
  draw_hooks::add(DrawSpace::World, collect<SkeletonAnimation>);
  draw_hooks::add(DrawSpace::Ui, collect<SkeletonGraphic>);
}

}  // namespace fl
