#pragma once
// Eases: maps a tween's linear progress in [0, 1] to the eased progress.
#include <cmath>
#include <cstdint>

namespace fl {

/// The shape of a tween's progress over time. In = slow start, Out = slow end.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

/// The ease of every tween that does not set one (a quick start that slows into the end).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {
inline constexpr float kHalfPi = 1.57079632679489661923f;
inline constexpr float kPi = 3.14159265358979323846f;
}  // namespace ease_detail

/// Eased progress of `t` in [0, 1] (0 maps to 0; 1 maps to 1 up to rounding).
inline float easeInside(Ease ease, float t) {
  using ease_detail::kHalfPi, ease_detail::kPi;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
  }
  return t;
}

/// Eased progress of `t`; t is clamped to [0, 1] and the ends map exactly to 0 and 1.
inline float easeProgress(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return easeInside(ease, t);
}

}  // namespace fl
