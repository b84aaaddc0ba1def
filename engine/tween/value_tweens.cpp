#include "engine/tween/value_tweens.h"

#include <cmath>

namespace fl {

namespace {

/// The signed turn in (-180, 180] from `a` to `b`, in degrees.
float shortestTurn(float a, float b) {
  float d = normalizeDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

bool isRotation(NodeTween::Property p) {
  return p == NodeTween::Property::Rotation || p == NodeTween::Property::LocalRotation;
}

/// from + change * (loop + e), exact at the ends of the first loop.
float blend(float from, float change, float end, double loop, float e) {
  if (loop == 0) {
    if (e <= 0) return from;
    if (e >= 1) return end;
  }
  return static_cast<float>(from + change * (loop + e));
}

}  // namespace

Vec3 NodeTween::read(const Node& node) const {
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

void NodeTween::write(Node& node, Vec3 value) const {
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

void NodeTween::begin() {
  Node* node = target.get();
  if (!node) return;
  from = read(*node);
  if (isRotation(property) && rotateMode == RotateMode::Shortest) {
    change = {shortestTurn(from.x, end.x), shortestTurn(from.y, end.y),
              shortestTurn(from.z, end.z)};
    end = from + change;  // the angles actually reached, so the last value is exact
  } else {
    change = end - from;
  }
}

void NodeTween::render(float t, int64_t loop) {
  Node* node = target.get();
  if (!node) return;
  bool back = loopType == LoopType::Yoyo && (loop % 2) != 0;
  float e = easeProgress(ease, back ? 1 - t : t);
  double k = loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
  write(*node, {blend(from.x, change.x, end.x, k, e), blend(from.y, change.y, end.y, k, e),
                blend(from.z, change.z, end.z, k, e)});
}

void NumberTween::begin() {
  if (get) from = get();
}

void NumberTween::render(float t, int64_t loop) {
  if (!set) return;
  bool back = loopType == LoopType::Yoyo && (loop % 2) != 0;
  float e = easeProgress(ease, back ? 1 - t : t);
  double k = loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
  set(blend(from, end - from, end, k, e));
}

}  // namespace fl
