#pragma once
// Camera: the orthographic view of the world.
//
// The view is centred on the camera node's x, y; orthographicSize is half the view height in
// world units, and the width follows the screen's aspect. With a minimum width, a screen
// narrower than that at this height shows more height instead, so the minimum width stays in
// view (a portrait design on taller phones). Screen positions are pixels with the origin at the
// bottom left. The camera's rotation and scale are not used.
//
// Scene data fields: "orthographicSize" (5), "minimumWidth" (0: none), "backgroundColor".
#include "engine/core/component.h"

namespace fl {

class Camera : public Component {
  FL_COMPONENT(Camera)
 public:
  /// The first enabled camera on an active node, depth first from the top level; null when none.
  static Camera* main();

  float orthographicSize() const { return orthographicSize_; }
  /// Half the view height in world units; values not above 0 are refused with an error line.
  void setOrthographicSize(float size);
  /// World units that always fit across the view; 0 turns it off.
  float minimumWidth() const { return minimumWidth_; }
  void setMinimumWidth(float width) { minimumWidth_ = width > 0 ? width : 0; }
  /// Half the view height for a screen of that size: orthographicSize, or more when the
  /// minimum width needs it.
  float viewHalfHeight(int screenWidth, int screenHeight) const;
  /// The view's size in world units for the application's screen size.
  Vec2 viewSize() const;
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }

  /// Screen pixels per world unit for a screen of that size.
  float pixelsPerUnit(int screenWidth, int screenHeight) const;
  /// World units to screen pixels for a screen of that size.
  Affine2 worldToScreenMatrix(int screenWidth, int screenHeight) const;
  Vec2 worldToScreen(Vec3 world, int screenWidth, int screenHeight) const;
  /// The world point under a screen pixel position; z is the camera's z.
  Vec3 screenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;
  /// The same for the application's screen size.
  Vec2 worldToScreen(Vec3 world) const;
  Vec3 screenToWorld(Vec2 screen) const;

  void onEnable() override;
  void onDisable() override;
  void load(const Fields& fields) override;

 private:
  float orthographicSize_ = 5;
  float minimumWidth_ = 0;
  Color background_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace fl
