/*
 * Gives layout, drawing and hit testing one shared order, in which a node comes before its
 * children and an inactive node cuts off its whole subtree. Later nodes are drawn over earlier
 * ones, and raycast() relies on that.
 */
#include "engine/ui/ui_tree.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/centred_row.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace fl::ui {

namespace {
void walk(Canvas& canvas, Node& n, const std::function<void(Canvas&, Node&)>& visit) {
  if (!n.activeInHierarchy()) return;
  visit(canvas, n);
  for (size_t i = 0; i < n.childCount(); ++i) walk(canvas, *n.child(i), visit);
}
}  // namespace

void forEachUiNode(const std::function<void(Canvas&, Node&)>& visit) {
  for (Canvas* c : Canvas::rootCanvases()) walk(*c, *c->node(), visit);
}

void layoutAll() {
  forEachUiNode([](Canvas&, Node& n) {
    if (auto* rt = n.getComponent<RectTransform>()) rt->layout();
  });
  // Needs its own pass: in a single one, a row would be arranged before its children's layout()
  // had run.
  forEachUiNode([](Canvas&, Node& n) {
    if (auto* row = n.getComponent<CentredRow>(); row && row->enabled()) row->arrange();
  });
}

Node* raycast(Vec2 screen) {
  Node* top = nullptr;
  forEachUiNode([&](Canvas& canvas, Node& n) {
    for (Graphic* g : n.getComponents<Graphic>()) {
      if (!g->enabled() || !g->raycastTarget()) continue;
      Vec2 local = canvas.nodeToScreen(n).inverse().apply(screen);
      if (g->rect().contains(local)) {
        // Overwrites an earlier hit, because the last match is the topmost; the break only skips
        // this node's other graphics.
        top = &n;
        break;
      }
    }
  });
  return top;
}

}  // namespace fl::ui
