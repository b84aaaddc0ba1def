#pragma once
// Tintable: a component that carries a colour whose alpha can be animated.
//
// Sprite renderers, UI images and texts, and skeleton components implement it; ClipAnimation
// sets the alpha of every Tintable component of the nodes its clips fade. Header only, so that any
// module can implement it without linking the animation library.

namespace fl {

class Tintable {
 public:
  virtual ~Tintable() = default;
  /// Opacity in [0, 1] (the colour's alpha).
  virtual float alpha() const = 0;
  /// Sets the colour's alpha, keeping red, green and blue. Values outside [0, 1] are the
  /// implementer's to clamp.
  virtual void setAlpha(float alpha) = 0;
};

}  // namespace fl
