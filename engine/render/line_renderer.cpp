/*
 * Holds the points and style of a line and supplies them in world units; nothing is drawn here.
 * Indexed access is checked against the current count and logs the node's path on a bad index,
 * while load overwrites only what the scene data names.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace fl {

namespace {
std::string owner(const Component& c) {
  return c.node() ? c.node()->path() : std::string("?");
}
}  // namespace

void LineRenderer::setPositionCount(int count) {
  // Clamping comes before the cast, since a negative count would turn into a huge size_t.
  points_.resize(static_cast<size_t>(std::max(count, 0)));
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    log::error("LineRenderer on '" + owner(*this) + "': point " + std::to_string(index) +
               " out of range (count " + std::to_string(positionCount()) + ")");
    return {};
  }
  return points_[static_cast<size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 point) {
  if (index < 0 || index >= positionCount()) {
    log::error("LineRenderer on '" + owner(*this) + "': cannot set point " + std::to_string(index) +
               ", count is " + std::to_string(positionCount()));
    return;
  }
  points_[static_cast<size_t>(index)] = point;
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  // Without a node there is no transform to apply, so local points are returned as they are.
  if (useWorldSpace_ || !node()) return points_;
  std::vector<Vec3> out;
  out.reserve(points_.size());
  for (const Vec3& p : points_) out.push_back(node()->transformPoint(p));
  return out;
}

void LineRenderer::load(const Fields& fields) {
  if (fields.has("positions")) points_ = fields.getVec3s("positions");
  // The shorthand for both ends goes first, so a specific field can still override one end:
  // "width" 0.4 with "endWidth" 0.1 gives a line from 0.4 to 0.1.
  if (fields.has("color")) startColor_ = endColor_ = fields.getColor("color", startColor_);
  startColor_ = fields.getColor("startColor", startColor_);
  endColor_ = fields.getColor("endColor", endColor_);
  if (fields.has("width")) startWidth_ = endWidth_ = fields.getFloat("width", startWidth_);
  startWidth_ = fields.getFloat("startWidth", startWidth_);
  endWidth_ = fields.getFloat("endWidth", endWidth_);
  useWorldSpace_ = fields.getBool("useWorldSpace", useWorldSpace_);
  sortingOrder_ = fields.getInt("sortingOrder", sortingOrder_);
}

void LineRenderer::describe(DumpInfo& info) const {
  info.linePoints = worldPositions();
}

}  // namespace fl
