#pragma once
// SpriteRenderer: draws a sprite of the library at its node, in the world.
//
// The sprite's native size (pixels / pixels per unit) is its size at node scale 1; a negative
// node scale flips it, as do flipX / flipY. Sprites draw in sortingOrder (low first) relative
// to the main camera.
//
// Scene data fields: "sprite" (name), "color", "flipX", "flipY", "sortingOrder".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/render/sprite_by_name.h"

namespace fl {

class Sprite;

class SpriteRenderer final : public Component, public Tintable {
  FL_COMPONENT(SpriteRenderer)
 public:
  const std::string& spriteName() const { return sprite_.name(); }
  /// Shows the library sprite of that name ("" shows nothing); an unknown name logs an error
  /// once when first drawn and shows nothing until it is registered.
  void setSprite(std::string name);
  /// The library's sprite for spriteName(), or null.
  std::shared_ptr<const Sprite> sprite() const;

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  /// The colour's alpha, for fading clips.
  float alpha() const override { return color_.a; }
  void setAlpha(float a) override { color_.a = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// The sprite's size in world units before the node's scale; zero without a sprite.
  Vec2 nativeSize() const;
  /// Maps the sprite's own units (pivot at the origin) to node-local units: the flips.
  Affine2 spriteToLocal() const;

  /// Draws only a polygon of the picture instead of its whole rectangle: `points` in the
  /// sprite's own units (pivot at the origin, before the flips), `uvs` the matching places in
  /// the picture (0..1 from its bottom left, y up), `triangles` index triples into both. Sizes
  /// that differ or indices out of range log an error and leave the polygon unchanged.
  void setPolygon(std::vector<Vec2> points, std::vector<Vec2> uvs, std::vector<int> triangles);
  /// Back to the whole rectangle.
  void clearPolygon();
  bool hasPolygon() const { return !polygonTriangles_.empty(); }
  const std::vector<Vec2>& polygonPoints() const { return polygonPoints_; }
  const std::vector<Vec2>& polygonUvs() const { return polygonUvs_; }
  const std::vector<int>& polygonTriangles() const { return polygonTriangles_; }

  void load(const Fields& fields) override;
  /// The sprite name; "polygonPoints" when a polygon is set.
  void describe(DumpInfo& info) const override;

 private:
  SpriteByName sprite_;
  Color color_;
  bool flipX_ = false, flipY_ = false;
  int sortingOrder_ = 0;
  std::vector<Vec2> polygonPoints_, polygonUvs_;
  std::vector<int> polygonTriangles_;
};

}  // namespace fl
