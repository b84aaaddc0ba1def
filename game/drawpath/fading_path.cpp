/*
 * Leaves a short-lived copy of a line on screen and fades it out. Leave builds a node with its own
 * line renderer and stores the starting alpha; from then on update runs the fade and removes the
 * node. The copy takes its widths and draw order from the given line once, so that line can be
 * emptied straight afterwards.
 */
#include "game/drawpath/fading_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/dump_info.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"

namespace flushline {

namespace {
/// World units a point may stray from the straight line through its neighbours and still be
/// dropped.
constexpr float kStraight = 0.03f;

/// The points without those that lie on a straight run (a see-through line shows every join).
std::vector<fl::Vec3> corners(const std::vector<fl::Vec3>& points) {
  // Each point is measured against the last kept point and its next neighbour. For (0,0),
  // (1,0.02), (2,0) the middle one is 0.02 off and is dropped; at (1,0.05) it would stay. The
  // first and last points are kept.
  if (points.size() < 3) return points;
  std::vector<fl::Vec3> out{points.front()};
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    fl::Vec2 a = out.back().xy(), b = points[i + 1].xy(), p = points[i].xy();
    fl::Vec2 ab = b - a;
    float len = ab.length();
    // When both neighbours coincide there is no line to measure from, so the distance to that spot
    // decides. This keeps the tip of a stroke that doubles back and avoids dividing by zero.
    float off =
        len > 0 ? std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / len : (p - a).length();
    if (off > kStraight) out.push_back(points[i]);
  }
  out.push_back(points.back());
  return out;
}
}  // namespace

FadingPath* FadingPath::Leave(const std::vector<fl::Vec3>& worldPoints,
                              const fl::LineRenderer& look, fl::Color color, fl::Node* parent) {
  if (!parent || worldPoints.size() < 2) return nullptr;
  fl::Node* node = fl::Node::create("fadingPath", parent);
  auto* copy = node->addComponent<fl::LineRenderer>();
  copy->setPositions(corners(worldPoints));
  copy->setUseWorldSpace(true);
  copy->setStartWidth(look.startWidth());
  copy->setEndWidth(look.endWidth());
  copy->setSortingOrder(look.sortingOrder());
  copy->setStartColor(color);
  copy->setEndColor(color);
  auto* fade = node->addComponent<FadingPath>();
  fade->startAlpha = color.a;
  return fade;
}

void FadingPath::update() {
  age += fl::World::current().clock().deltaTime;
  auto* line = getComponent<fl::LineRenderer>();
  if (!line || age >= seconds) {
    fl::Node::destroy(node());
    return;
  }
  // Computed from the starting alpha, not the current one, so the fade is linear: from 0.6,
  // halfway through gives 0.3.
  float a = startAlpha * std::clamp(1 - age / seconds, 0.0f, 1.0f);
  fl::Color c = line->startColor();
  c.a = a;
  line->setStartColor(c);
  line->setEndColor(c);
}

void FadingPath::describe(fl::DumpInfo& info) const {
  info.extra["age"] = std::to_string(age);
  auto* line = getComponent<fl::LineRenderer>();
  info.extra["alpha"] = std::to_string(line ? line->startColor().a : 0.0f);
}

}  // namespace flushline
