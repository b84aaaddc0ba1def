#pragma once
// Internal to the tween module: what a tween of a node transform or of a plain number moves,
// shared by the store's records and by the states that sequences drive.
#include <cstdint>

#include "engine/tween/tween_state.h"

namespace fl {

/// The eased progress at `t` of loop `loop` (a yoyo's odd loops run back).
inline float easedAt(Ease ease, LoopType type, float t, int64_t loop) {
  bool back = type == LoopType::Yoyo && (loop & 1) != 0;
  return easeProgress(ease, back ? 1 - t : t);
}

/// The value at eased progress `e` of loop `loop`, exact at the ends of the first loop.
inline float tweenValue(LoopType type, float from, float change, float end, float e, int64_t loop) {
  if (type != LoopType::Incremental || loop == 0) {
    if (e <= 0) return from;
    if (e >= 1) return end;
    return from + change * e;
  }
  return from + change * (static_cast<float>(loop) + e);
}

/// One transform property of a node, from the value read at the start to `end`.
struct NodeTweenMotion {
  enum class Property : uint8_t { Position, LocalPosition, Rotation, LocalRotation, LocalScale };
  enum Axes : uint8_t { kX = 1, kY = 2, kZ = 4, kAll = 7 };

  Property property = Property::Position;
  RotateMode rotateMode = RotateMode::Shortest;
  uint8_t axes = kAll;  ///< components written; the others keep their current value
  Vec3 end;
  Vec3 from;
  Vec3 change;  ///< end - from, or the shortest turn

  /// Reads the start from `node`.
  void begin(const Node& node);
  /// Writes the value at progress `t` of loop `loop`.
  void render(Node& node, Ease ease, LoopType type, float t, int64_t loop) const {
    float e = easedAt(ease, type, t, loop);
    Vec3 v;
    if (type != LoopType::Incremental || loop == 0) {
      if (e <= 0)
        v = from;
      else if (e >= 1)
        v = end;
      else
        v = {from.x + change.x * e, from.y + change.y * e, from.z + change.z * e};
    } else {
      float k = static_cast<float>(loop) + e;
      v = {from.x + change.x * k, from.y + change.y * k, from.z + change.z * k};
    }
    apply(node, v);
  }
  /// render() at `t` inside a loop (t in [0, 1), so the eased progress is in [0, 1]).
  void renderInside(Node& node, Ease ease, LoopType type, float t, int64_t loop) const {
    bool back = type == LoopType::Yoyo && (loop & 1) != 0;
    float e = easeInside(ease, back ? 1 - t : t);
    Vec3 v;
    if (type == LoopType::Incremental && loop != 0) {
      float k = static_cast<float>(loop) + e;
      v = {from.x + change.x * k, from.y + change.y * k, from.z + change.z * k};
    } else if (e >= 1) {
      v = end;
    } else {
      v = {from.x + change.x * e, from.y + change.y * e, from.z + change.z * e};
    }
    apply(node, v);
  }

 private:
  void apply(Node& node, Vec3 v) const {
    if (axes == kAll && property == Property::LocalPosition)
      node.setLocalPosition(v);  // the common case, without the switch
    else
      write(node, v);
  }
  Vec3 read(const Node& node) const;
  void write(Node& node, Vec3 value) const;
};

/// A number through a setter (and a getter for the start value).
struct NumberTweenMotion {
  TweenFn<float()> get;  ///< empty: `from` is fixed
  TweenFn<void(float)> set;
  float from = 0;
  float end = 0;

  void begin() {
    if (get) from = get();
  }
  void render(Ease ease, LoopType type, float t, int64_t loop) const {
    if (set) set(tweenValue(type, from, end - from, end, easedAt(ease, type, t, loop), loop));
  }
};

/// A node tween appended to a sequence.
struct NodeTween : TweenState {
  NodeTweenMotion motion;
  void begin() override {
    if (Node* n = target.get()) motion.begin(*n);
  }
  void render(float t, int64_t loop) override {
    if (Node* n = target.get()) motion.render(*n, ease, loopType, t, loop);
  }
};

/// A number tween appended to a sequence.
struct NumberTween : TweenState {
  NumberTweenMotion motion;
  void begin() override { motion.begin(); }
  void render(float t, int64_t loop) override { motion.render(ease, loopType, t, loop); }
};

}  // namespace fl
