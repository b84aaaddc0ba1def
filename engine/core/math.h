#pragma once
// Small value types for 2D work: vectors, colours and a 2D affine transform.
#include <cmath>

namespace fl {

/// A 2D vector in world units (or pixels, where a function says so).
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

/// Whether both coordinates are numbers and not infinite.
inline bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

/// A 3D vector; the engine is 2D, z only orders and carries through.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Linear interpolation of vectors; t is not clamped.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float distance(Vec3 a, Vec3 b) {
  return (b - a).length();
}

/// RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

/// Row-major 2x3 affine matrix: [a b tx; c d ty].
struct Affine2 {
  float a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
            c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
  }
  Affine2 inverse() const;
  /// Translation, then rotation (degrees, counter-clockwise), then scale.
  static Affine2 trs(Vec2 t, float degrees, Vec2 s);
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

/// normalizeDegrees for angles outside [0, 360): fmod brings them in.
float normalizeDegreesOutside(float degrees);
/// An angle in degrees brought into [0, 360).
inline float normalizeDegrees(float degrees) {
  return degrees >= 0 && degrees < 360.0f ? degrees : normalizeDegreesOutside(degrees);
}

}  // namespace fl
