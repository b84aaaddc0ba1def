/*
 * Keeps one shared list of enabled cameras and converts between world and screen. onEnable and
 * onDisable maintain the list; main() prunes it and picks by tree position. The conversions all
 * rest on viewHalfHeight: it sets pixelsPerUnit, which scales worldToScreenMatrix, and
 * screenToWorld inverts that same matrix, so both directions agree.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"

namespace fl {

namespace {
// Cameras enabled on active nodes, in the order they were enabled.
std::vector<Ref<Camera>>& enabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

// The chain of sibling indices from the top level, so that depth-first order compares as a
// sequence. The top-level index comes from the node's place among the world's roots.
std::vector<int> order(const Node* n) {
  std::vector<int> chain;
  for (; n; n = n->parent()) chain.push_back(n->siblingIndex());
  // The climb collects the node's own index first; reversed, the top-level index is compared
  // first.
  std::reverse(chain.begin(), chain.end());
  return chain;
}
}  // namespace

Camera* Camera::main() {
  auto& cams = enabledCameras();
  // An entry dropped here comes back only through onEnable.
  std::erase_if(cams, [](const Ref<Camera>& c) { return !c || !c->isActiveAndEnabled(); });
  if (cams.empty()) return nullptr;
  Camera* best = cams.front().get();
  auto bestOrder = order(best->node());
  for (size_t i = 1; i < cams.size(); ++i) {
    auto o = order(cams[i]->node());
    // Chains compare lexicographically: {0, 2} comes before {1}, and a parent's {0} before its
    // child's {0, 2}. On equal chains the camera enabled earlier stays.
    if (o < bestOrder) {
      best = cams[i].get();
      bestOrder = std::move(o);
    }
  }
  return best;
}

void Camera::onEnable() {
  auto& cams = enabledCameras();
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::onDisable() {
  std::erase_if(enabledCameras(), [this](const Ref<Camera>& c) { return !c || c == this; });
}

void Camera::setOrthographicSize(float size) {
  // Written this way round, the test refuses NaN too. The old size stays, so pixelsPerUnit never
  // divides by zero.
  if (!(size > 0)) {
    log::error("Camera: orthographic size " + std::to_string(size) + " refused, must be above 0");
    return;
  }
  orthographicSize_ = size;
}

float Camera::viewHalfHeight(int screenWidth, int screenHeight) const {
  float half = orthographicSize_;
  // With size 5, minimum width 10 and a 1000 x 2000 screen, 10 * 0.5 * 2000 / 1000 raises the half
  // height to 10; the view is then 20 high and 10 wide.
  if (minimumWidth_ > 0 && screenWidth > 0 && screenHeight > 0)
    half = std::max(half, minimumWidth_ * 0.5f * screenHeight / screenWidth);
  return half;
}

Vec2 Camera::viewSize() const {
  int w = application::screenWidth(), h = application::screenHeight();
  float height = 2 * viewHalfHeight(w, h);
  return {h > 0 ? height * w / h : 0, height};
}

float Camera::pixelsPerUnit(int screenWidth, int screenHeight) const {
  return static_cast<float>(screenHeight) / (2 * viewHalfHeight(screenWidth, screenHeight));
}

Affine2 Camera::worldToScreenMatrix(int screenWidth, int screenHeight) const {
  Vec3 c = node() ? node()->position() : Vec3{};
  float s = pixelsPerUnit(screenWidth, screenHeight);
  // The translation puts the camera at the screen's middle: at 1920 x 1080 with size 5, s is 108,
  // so a point one unit to its right lands at x = 960 + 108 = 1068.
  return {s, 0, screenWidth * 0.5f - c.x * s, 0, s, screenHeight * 0.5f - c.y * s};
}

Vec2 Camera::worldToScreen(Vec3 world, int screenWidth, int screenHeight) const {
  return worldToScreenMatrix(screenWidth, screenHeight).apply(world.xy());
}

Vec3 Camera::screenToWorld(Vec2 screen, int screenWidth, int screenHeight) const {
  Vec2 p = worldToScreenMatrix(screenWidth, screenHeight).inverse().apply(screen);
  return {p.x, p.y, node() ? node()->position().z : 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
  return worldToScreen(world, application::screenWidth(), application::screenHeight());
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
  return screenToWorld(screen, application::screenWidth(), application::screenHeight());
}

void Camera::load(const Fields& fields) {
  if (fields.has("orthographicSize")) setOrthographicSize(fields.getFloat("orthographicSize"));
  setMinimumWidth(fields.getFloat("minimumWidth", minimumWidth_));
  background_ = fields.getColor("backgroundColor", background_);
}

}  // namespace fl
