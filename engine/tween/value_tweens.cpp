/*
 * Reads and writes the one transform property that a node tween moves, and fixes its start and
 * change. begin() has to run before the first render, which builds its values from `from`,
 * `change` and `end`. Rendering then lands in write(), except for a local position on all axes,
 * which is set directly.
 */
#include "engine/tween/value_tweens.h"

#include <cmath>

namespace fl {

namespace {

/// The signed turn in (-180, 180] from `a` to `b`, in degrees.
float shortestTurn(float a, float b) {
  // From 10 to 350 the difference 340 becomes -20; exactly 180 stays 180.
  float d = normalizeDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

bool isRotation(NodeTweenMotion::Property p) {
  return p == NodeTweenMotion::Property::Rotation || p == NodeTweenMotion::Property::LocalRotation;
}

}  // namespace

Vec3 NodeTweenMotion::read(const Node& node) const {
  switch (property) {
    case Property::Position:
      return node.position();
    case Property::LocalPosition:
      return node.localPosition();
    case Property::Rotation:
      return node.eulerAngles();
    case Property::LocalRotation:
      return node.localEulerAngles();
    case Property::LocalScale:
      return node.localScale();
  }
  return {};
}

void NodeTweenMotion::write(Node& node, Vec3 value) const {
  // Masked-out components are read back at every write, so what other code does to them during the
  // tween is kept.
  if (axes != kAll) {
    Vec3 now = read(node);
    if (!(axes & kX)) value.x = now.x;
    if (!(axes & kY)) value.y = now.y;
    if (!(axes & kZ)) value.z = now.z;
  }
  switch (property) {
    case Property::Position:
      node.setPosition(value);
      break;
    case Property::LocalPosition:
      node.setLocalPosition(value);
      break;
    case Property::Rotation:
      node.setEulerAngles(value);
      break;
    case Property::LocalRotation:
      node.setLocalEulerAngles(value);
      break;
    case Property::LocalScale:
      node.setLocalScale(value);
      break;
  }
}

void NodeTweenMotion::begin(const Node& node) {
  from = read(node);
  if (isRotation(property) && rotateMode == RotateMode::Shortest) {
    // From 350 to 10, change is 20 and end becomes 370, so the angles run on through 360 and the
    // last value does not jump back to 10.
    change = {shortestTurn(from.x, end.x), shortestTurn(from.y, end.y),
              shortestTurn(from.z, end.z)};
    end = from + change;  // the angles actually reached, so the last value is exact
  } else {
    change = end - from;
  }
}

}  // namespace fl
