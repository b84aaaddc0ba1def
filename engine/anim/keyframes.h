#pragma once
// Keyframe curves shared by clip and skeletal animation.
//
// A curve is a list of keys in ascending time (seconds). Each key says how the value moves on to
// the next key: linearly, or held until the next key's time (stepped). Before the first key the
// curve reads the first value, after the last key the last value. Keys with equal times are
// allowed: the later one wins from that time on (an instant jump).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {

enum class KeyInterpolation { Linear, Stepped };

template <class T>
struct Keyframe {
  float time = 0;  ///< seconds from the start of the animation
  T value{};
  KeyInterpolation interpolation = KeyInterpolation::Linear;  ///< towards the next key
};

inline float interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 interpolate(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 interpolate(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Color interpolate(Color a, Color b, float t) {
  return {interpolate(a.r, b.r, t), interpolate(a.g, b.g, t), interpolate(a.b, b.b, t),
          interpolate(a.a, b.a, t)};
}
/// Names never blend: they change at the next key.
inline const std::string& interpolate(const std::string& a, const std::string&, float) {
  return a;
}

template <class T>
struct KeyCurve {
  std::vector<Keyframe<T>> keys;  ///< ascending time

  bool empty() const { return keys.empty(); }
  /// Time of the last key (0 when empty).
  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  /// The value at `time` seconds. Precondition: not empty.
  T sample(float time) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    auto prev = next - 1;
    if (next == keys.end() || prev->interpolation == KeyInterpolation::Stepped) return prev->value;
    float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 1.0f;
    return interpolate(prev->value, next->value, t);
  }
};

}  // namespace fl
