#pragma once
// Painter: the drawing code shared by every backend. It turns sprites, textured meshes and
// polylines into triangles and hands them to the backend in batches (one per texture run).
// Positions are pixels with the origin at the bottom left of the drawing area.
#include <memory>
#include <vector>

#include "engine/render/polyline.h"
#include "engine/render/render_backend.h"

namespace fl {

class Sprite;

/// A region of a bitmap in texture coordinates: (u0, v0) its top left, (u1, v1) its bottom right.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Painter {
 public:
  explicit Painter(RenderBackend& backend) : backend_(backend) {}
  ~Painter() { flush(); }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  PixelSize size() const { return backend_.size(); }

  /// The unit square (0..1, y up) mapped to pixels by `unitToPixels`, showing `uv` of the
  /// texture (plain colour when null), tinted by `color`.
  void quad(const std::shared_ptr<const Bitmap>& texture, const Affine2& unitToPixels, Color color,
            UvRect uv = {});
  /// Triangles over points of the unit square (texture coordinates follow the points).
  void mesh(const std::shared_ptr<const Bitmap>& texture, const Affine2& unitToPixels,
            const std::vector<Vec2>& unitPoints, const std::vector<int>& indices, Color color,
            UvRect uv = {});
  /// Triangles over `points` mapped by `toPixels`, with explicit texture coordinates `uvs`
  /// (0..1 from the texture's bottom left, y up; one per point).
  void texturedMesh(const std::shared_ptr<const Bitmap>& texture, const Affine2& toPixels,
                    const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                    const std::vector<int>& indices, Color color);
  /// A sprite: `spriteToPixels` maps the sprite's own units (world units at scale 1, pivot at
  /// the origin) to pixels. Nothing is drawn when its pixels do not decode.
  void sprite(const Sprite& sprite, const Affine2& spriteToPixels, Color color);
  /// The unit square of a sprite's rectangle (pivot applied) in the sprite's own units.
  static Affine2 spriteUnitSquare(const Sprite& sprite);
  /// A thick polyline through pixel positions (widths in pixels).
  void polyline(const std::vector<Vec2>& points, const PolylineStyle& style);
  /// Hands the pending batch to the backend.
  void flush();

 private:
  void use(const std::shared_ptr<const Bitmap>& texture);
  RenderBackend& backend_;
  std::shared_ptr<const Bitmap> texture_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace fl
