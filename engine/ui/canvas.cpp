/*
 * Works out how a canvas maps to the screen and in which order root canvases draw. scaleFactor()
 * is the base: size(), rect() and the matrices derive from it on each call, so a new screen size
 * needs no notification. Canvases enter a shared list in onEnable() and leave it in onDisable();
 * rootCanvases() filters and sorts that list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"

namespace fl {

namespace {
std::vector<Ref<Canvas>>& enabledCanvases() {
  static std::vector<Ref<Canvas>> list;
  return list;
}

// Sibling indexes from the root down to the node. Compared as vectors they give depth-first order:
// {0, 2} comes before {0, 2, 1}, and that before {1}.
std::vector<int> hierarchyOrder(const Node* n) {
  std::vector<int> chain;
  for (; n; n = n->parent()) chain.push_back(n->siblingIndex());
  std::reverse(chain.begin(), chain.end());
  return chain;
}
}  // namespace

void Canvas::setReferenceResolution(Vec2 r) {
  // The negated tests reject NaN as well; scaleFactor() divides by both numbers.
  if (!(r.x > 0) || !(r.y > 0)) {
    log::error("Canvas: reference resolution must be above 0");
    return;
  }
  reference_ = r;
}

void Canvas::setMatchWidthOrHeight(float m) {
  match_ = std::clamp(m, 0.0f, 1.0f);
}

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
  // The smaller ratio lets both sides fit: a 1080 x 1920 design on a 1440 x 1920 screen gets
  // min(1.33, 1) = 1, and the canvas becomes 1440 x 1920.
  if (expand_)
    return std::min(std::max(screenWidth, 1) / reference_.x,
                    std::max(screenHeight, 1) / reference_.y);
  // Blending logarithms makes doubling and halving cancel out: with ratios 2 and 0.5 and match
  // 0.5, w is 1, h is -1 and the scale is 1. The floor of 1 pixel keeps log2 finite.
  float w = std::log2(std::max(screenWidth, 1) / reference_.x);
  float h = std::log2(std::max(screenHeight, 1) / reference_.y);
  return std::exp2(w + (h - w) * match_);
}

float Canvas::scaleFactor() const {
  return scaleFactor(application::screenWidth(), application::screenHeight());
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {application::screenWidth() / s, application::screenHeight() / s};
}

Rect Canvas::rect() const {
  Vec2 s = size();
  return {{-s.x / 2, -s.y / 2}, s};
}

Affine2 Canvas::canvasToScreen() const {
  float s = scaleFactor();
  // The canvas node's origin lands mid-screen, so the rect's corner at minus half the size comes
  // out at pixel (0, 0).
  return {s, 0, application::screenWidth() * 0.5f, 0, s, application::screenHeight() * 0.5f};
}

Affine2 Canvas::nodeToScreen(const Node& n) const {
  // Read right to left: node to world, world to canvas space, canvas space to pixels. The canvas
  // node's own placement in the world cancels out.
  return canvasToScreen() * node()->worldMatrix().inverse() * n.worldMatrix();
}

std::vector<Canvas*> Canvas::rootCanvases() {
  auto& list = enabledCanvases();
  std::erase_if(list, [](const Ref<Canvas>& c) { return !c || !c->isActiveAndEnabled(); });
  std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
  for (auto& c : list) {
    // The search starts at the parent because of() would otherwise find this canvas itself. It
    // skips disabled canvases, so one below a disabled canvas can count as a root.
    Node* above = c->node()->parent();
    if (above && Canvas::of(*above)) continue;
    keyed.push_back({{c->sortingOrder(), hierarchyOrder(c->node())}, c.get()});
  }
  // Sorting order decides first and the hierarchy chain breaks ties; pointers are left out of the
  // comparison.
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

Canvas* Canvas::of(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (Canvas* c : n->getComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

void Canvas::onEnable() {
  auto& list = enabledCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() {
  std::erase_if(enabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c == this; });
}

void Canvas::load(const Fields& fields) {
  if (fields.has("referenceResolution")) {
    Vec3 r = fields.getVec3("referenceResolution");
    setReferenceResolution({r.x, r.y});
  }
  setMatchWidthOrHeight(fields.getFloat("matchWidthOrHeight", match_));
  if (fields.has("screenMatchMode")) {
    std::string mode = fields.getString("screenMatchMode");
    if (mode == "expand" || mode == "matchWidthOrHeight")
      expand_ = mode == "expand";
    else
      log::error("Canvas: unknown screenMatchMode \"" + mode + "\"; matching width or height");
  }
  sortingOrder_ = fields.getInt("sortingOrder", sortingOrder_);
}

}  // namespace fl
