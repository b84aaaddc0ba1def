#pragma once
// Eases: maps a tween's linear progress in [0, 1] to the eased progress.
namespace fl {

/// The shape of a tween's progress over time. In = slow start, Out = slow end.
enum class Ease {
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

/// Eased progress of `t`; t is clamped to [0, 1] and the ends map exactly to 0 and 1.
float easeProgress(Ease ease, float t);

}  // namespace fl
