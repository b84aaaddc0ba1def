/*
 * Derives a node's rect from its parent's, recursing upwards, with an enabled canvas on a node
 * taking precedence. Rects and reference points are worked out afresh on each call; only the last
 * reference point and parent are kept, for layout() to compare. A loaded anchored position waits
 * in loadedAnchored_ until awake(), because turning it into a local position needs the parent's
 * rect.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"

namespace fl {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}
}  // namespace

namespace {
// The canvas that drives the rectangle of its own node, if the node carries an enabled one.
const Canvas* drivingCanvas(const Node* node) {
  if (!node) return nullptr;
  for (Canvas* c : node->getComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}
}  // namespace

Rect RectTransform::rectOf(const Node& node) {
  // rect() itself defers to an enabled canvas on the node, so the canvas wins even when this
  // branch is taken.
  if (auto* rt = node.getComponent<RectTransform>()) return rt->rect();
  if (const Canvas* c = drivingCanvas(&node)) return c->rect();
  return {};
}

Vec2 RectTransform::reference() const {
  Rect parent = node() && node()->parent() ? rectOf(*node()->parent()) : Rect{};
  // Anchors 0 and 1 with pivot 0.5 give a = 0.5, the middle of the parent.
  Vec2 a = anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_);
  return parent.min + mul(parent.size, a);
}

Vec2 RectTransform::size() const {
  if (const Canvas* c = drivingCanvas(node())) return c->rect().size;
  Rect parent = node() && node()->parent() ? rectOf(*node()->parent()) : Rect{};
  if (cover_) {
    // Without a positive size on both axes there is no shape to scale, and the divisions below
    // would fail.
    if (!(sizeDelta_.x > 0) || !(sizeDelta_.y > 0)) return sizeDelta_;
    // The larger ratio covers both axes and 1 prevents shrinking: 100 x 50 in a 300 x 100 parent
    // gives k = 3, so 300 x 150.
    float k = std::max({1.0f, parent.size.x / sizeDelta_.x, parent.size.y / sizeDelta_.y});
    return sizeDelta_ * k;
  }
  return mul(anchorMax_ - anchorMin_, parent.size) + sizeDelta_;
}

Rect RectTransform::rect() const {
  if (const Canvas* c = drivingCanvas(node())) return c->rect();
  Vec2 s = size();
  return {mul(pivot_, s) * -1.0f, s};
}

Vec2 RectTransform::anchoredPosition() const {
  return node() ? xy(node()->localPosition()) - reference() : loadedAnchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  if (!node()) {
    loadedAnchored_ = p;
    hasLoadedAnchored_ = true;
    return;
  }
  Vec2 r = reference();
  node()->setLocalPosition({r.x + p.x, r.y + p.y, node()->localPosition().z});
  // Recorded here so that the next layout() does not shift the node for a change this position
  // already includes.
  lastReference_ = r;
  lastParent_ = node()->parent();
  laidOut_ = true;
}

void RectTransform::layout() {
  if (!node()) return;
  Vec2 r = reference();
  // The first layout and a change of parent only record the reference. Otherwise the node moves by
  // the difference, which keeps what a tween has done: a reference going from -50 to -100 shifts
  // it by -50.
  if (laidOut_ && lastParent_ == node()->parent() && !(r == lastReference_)) {
    Vec3 p = node()->localPosition();
    Vec2 d = r - lastReference_;
    node()->setLocalPosition({p.x + d.x, p.y + d.y, p.z});
  }
  lastReference_ = r;
  lastParent_ = node()->parent();
  laidOut_ = true;
}

void RectTransform::awake() {
  if (hasLoadedAnchored_) {
    // Cleared so that the loaded position is applied once; a later awake() only lays out.
    hasLoadedAnchored_ = false;
    setAnchoredPosition(loadedAnchored_);
  } else {
    layout();
  }
}

void RectTransform::describe(DumpInfo& info) const {
  const Canvas* canvas = node() ? Canvas::of(*node()) : nullptr;
  if (!canvas) return;
  Affine2 m = canvas->nodeToScreen(*node());
  Rect r = rect();
  // All four corners are mapped, since under rotation any of them can be the outermost.
  Vec2 corners[] = {r.min, r.max(), {r.min.x, r.max().y}, {r.max().x, r.min.y}};
  Vec2 lo = m.apply(corners[0]), hi = lo;
  for (Vec2 c : corners) {
    Vec2 p = m.apply(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  char text[96];
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", lo.x, lo.y, hi.x, hi.y);
  info.extra["screenRect"] = text;
}

void RectTransform::load(const Fields& fields) {
  auto v2 = [&](const char* key, Vec2 def) {
    Vec3 v = fields.getVec3(key, {def.x, def.y, 0});
    return Vec2{v.x, v.y};
  };
  anchorMin_ = v2("anchorMin", anchorMin_);
  anchorMax_ = v2("anchorMax", anchorMax_);
  pivot_ = v2("pivot", pivot_);
  sizeDelta_ = v2("sizeDelta", sizeDelta_);
  cover_ = fields.getBool("cover", cover_);
  // Without this field the node keeps its local position in awake().
  if (fields.has("anchoredPosition")) {
    loadedAnchored_ = v2("anchoredPosition", {});
    hasLoadedAnchored_ = true;
  }
}

}  // namespace fl
