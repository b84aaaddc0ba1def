#pragma once
// Internal to the tween module: tweens of node transforms and of plain numbers.
#include <cstdint>
#include <functional>

#include "engine/tween/tween_state.h"

namespace fl {

/// A tween of one transform property of its target node.
struct NodeTween : TweenState {
  enum class Property { Position, LocalPosition, Rotation, LocalRotation, LocalScale };
  enum Axes : uint8_t { kX = 1, kY = 2, kZ = 4, kAll = 7 };

  Property property = Property::Position;
  RotateMode rotateMode = RotateMode::Shortest;
  uint8_t axes = kAll;  ///< components written; the others keep their current value
  Vec3 end;
  Vec3 from;
  Vec3 change;  ///< end - from, or the shortest turn

 protected:
  void begin() override;
  void render(float t, int64_t loop) override;

 private:
  Vec3 read(const Node& node) const;
  void write(Node& node, Vec3 value) const;
};

/// A tween of a number through a setter (and a getter for the start value).
struct NumberTween : TweenState {
  std::function<float()> get;  ///< empty: `from` is fixed
  std::function<void(float)> set;
  float from = 0;
  float end = 0;

 protected:
  void begin() override;
  void render(float t, int64_t loop) override;
};

}  // namespace fl
