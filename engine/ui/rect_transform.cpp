#include "engine/ui/rect_transform.h"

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
  if (auto* rt = node.getComponent<RectTransform>()) return rt->rect();
  if (const Canvas* c = drivingCanvas(&node)) return c->rect();
  return {};
}

Vec2 RectTransform::reference() const {
  Rect parent = node() && node()->parent() ? rectOf(*node()->parent()) : Rect{};
  Vec2 a = anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_);
  return parent.min + mul(parent.size, a);
}

Vec2 RectTransform::size() const {
  if (const Canvas* c = drivingCanvas(node())) return c->rect().size;
  Rect parent = node() && node()->parent() ? rectOf(*node()->parent()) : Rect{};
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
  lastReference_ = r;
  lastParent_ = node()->parent();
  laidOut_ = true;
}

void RectTransform::layout() {
  if (!node()) return;
  Vec2 r = reference();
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
    hasLoadedAnchored_ = false;
    setAnchoredPosition(loadedAnchored_);
  } else {
    layout();
  }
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
  if (fields.has("anchoredPosition")) {
    loadedAnchored_ = v2("anchoredPosition", {});
    hasLoadedAnchored_ = true;
  }
}

}  // namespace fl
