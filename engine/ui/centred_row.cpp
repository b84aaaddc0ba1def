/*
 * Places a node's active children that have a RectTransform side by side in child order, the whole
 * row centred on the node's origin. One pass measures the widths, a second sets each local x and
 * keeps y and z.
 */
#include "engine/ui/centred_row.h"

#include <cmath>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace fl {

void CentredRow::arrange() {
  struct Item {
    Node* node;
    float left, width;  // of the child's scaled rect, from its own origin
  };
  std::vector<Item> items;
  float total = 0;
  for (size_t i = 0; i < node()->childCount(); ++i) {
    Node* child = node()->child(i);
    auto* rt = child->getComponent<RectTransform>();
    if (!child->activeSelf() || !rt) continue;
    float scale = std::fabs(child->localScale().x);
    Rect r = rt->rect();
    items.push_back({child, r.min.x * scale, r.size.x * scale});
    total += items.back().width;
  }
  // Also keeps the unsigned size() - 1 below from wrapping round.
  if (items.empty()) return;
  total += spacing_ * static_cast<float>(items.size() - 1);
  // Widths 100 and 50 with spacing 10 total 160: the first spans -80 to 20, the second 30 to 80.
  float x = -total / 2;
  for (const Item& item : items) {
    Vec3 p = item.node->localPosition();
    item.node->setLocalPosition({x - item.left, p.y, p.z});
    x += item.width + spacing_;
  }
}

void CentredRow::load(const Fields& f) {
  spacing_ = f.getFloat("spacing", spacing_);
}

}  // namespace fl
