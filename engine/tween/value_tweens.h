#pragma once
// Internal to the tween module: what a tween of a node transform or of a plain number moves,
// shared by the store's records and by the states that sequences drive.
#include <cstdint>
#include <functional>

#include "engine/tween/tween_state.h"

namespace fl {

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
  void render(Node& node, const TweenCommon& c, float t, int64_t loop) const;

 private:
  Vec3 read(const Node& node) const;
  void write(Node& node, Vec3 value) const;
};

/// A number through a setter (and a getter for the start value).
struct NumberTweenMotion {
  std::function<float()> get;  ///< empty: `from` is fixed
  std::function<void(float)> set;
  float from = 0;
  float end = 0;

  void begin() {
    if (get) from = get();
  }
  inline void render(const TweenCommon& c, float t, int64_t loop) const;
};

/// The eased progress at `t` of loop `loop` (a yoyo's odd loops run back).
inline float easedAt(const TweenCommon& c, float t, int64_t loop) {
  bool back = c.loopType == LoopType::Yoyo && (loop & 1) != 0;
  return easeProgress(c.ease, back ? 1 - t : t);
}

/// The value at eased progress `e` of loop `loop`, exact at the ends of the first loop.
inline float tweenValue(const TweenCommon& c, float from, float change, float end, float e,
                        int64_t loop) {
  if (c.loopType != LoopType::Incremental || loop == 0) {
    if (e <= 0) return from;
    if (e >= 1) return end;
    return static_cast<float>(from + change * static_cast<double>(e));
  }
  return static_cast<float>(from + change * (static_cast<double>(loop) + e));
}

void NumberTweenMotion::render(const TweenCommon& c, float t, int64_t loop) const {
  if (set) set(tweenValue(c, from, end - from, end, easedAt(c, t, loop), loop));
}

/// A node tween appended to a sequence.
struct NodeTween : TweenState {
  explicit NodeTween(uint32_t slot) : TweenState(slot) {}
  NodeTweenMotion motion;
  void begin() override {
    if (Node* n = target.get()) motion.begin(*n);
  }
  void render(float t, int64_t loop) override {
    if (Node* n = target.get()) motion.render(*n, *this, t, loop);
  }
};

/// A number tween appended to a sequence.
struct NumberTween : TweenState {
  explicit NumberTween(uint32_t slot) : TweenState(slot) {}
  NumberTweenMotion motion;
  void begin() override { motion.begin(); }
  void render(float t, int64_t loop) override { motion.render(*this, t, loop); }
};

}  // namespace fl
