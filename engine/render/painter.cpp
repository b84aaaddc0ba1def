/*
 * Collects triangles in one vertex and index buffer and passes them to the backend when the
 * texture changes, the batch grows large or flush is called. Every drawing method goes through use
 * before it appends, and sprite and quad end up in mesh. Draw order is kept because nothing is
 * reordered between batches.
 */
#include "engine/render/painter.h"

#include <cmath>

#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"

namespace fl {

namespace {
constexpr size_t kBatchVertices = 16384;
}

void Painter::use(const std::shared_ptr<const Bitmap>& texture) {
  // The flush must precede the assignment, because it draws the pending triangles with the old
  // texture_. The size is tested only here, so a batch can pass kBatchVertices by the whole of its
  // last shape.
  if (texture != texture_ || vertices_.size() > kBatchVertices) flush();
  texture_ = texture;
}

void Painter::flush() {
  if (!indices_.empty()) backend_.drawTriangles(vertices_, indices_, texture_);
  vertices_.clear();
  indices_.clear();
}

void Painter::quad(const std::shared_ptr<const Bitmap>& texture, const Affine2& unitToPixels,
                   Color color, UvRect uv) {
  static const std::vector<Vec2> kCorners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const std::vector<int> kTwo{0, 1, 2, 0, 2, 3};
  // A quad turned a quarter keeps axis-aligned edges with swapped texture axes; SDL's software
  // renderer takes such a pair of triangles for a plain (flipped) copy and draws it unturned.
  // Four triangles around the centre are never taken for a copy.
  static const std::vector<Vec2> kFan{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
  static const std::vector<int> kFour{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
  const Affine2& m = unitToPixels;
  // A quarter turn leaves the diagonal terms near 0 beside the others. The test is relative, so it
  // works at any scale.
  bool quarterTurn = std::fabs(m.a) + std::fabs(m.d) < 1e-3f * (std::fabs(m.b) + std::fabs(m.c));
  if (quarterTurn && texture)
    mesh(texture, unitToPixels, kFan, kFour, color, uv);
  else
    mesh(texture, unitToPixels, kCorners, kTwo, color, uv);
}

void Painter::mesh(const std::shared_ptr<const Bitmap>& texture, const Affine2& unitToPixels,
                   const std::vector<Vec2>& unitPoints, const std::vector<int>& indices,
                   Color color, UvRect uv) {
  if (color.a <= 0 || unitPoints.empty()) return;
  use(texture);
  // Indices count from the shape's own first point, so they are shifted past the vertices already
  // in the batch.
  int base = static_cast<int>(vertices_.size());
  for (Vec2 p : unitPoints)
    vertices_.push_back({unitToPixels.apply(p),
                         color,
                         {uv.u0 + p.x * (uv.u1 - uv.u0), uv.v0 + (1 - p.y) * (uv.v1 - uv.v0)}});
  for (int i : indices) indices_.push_back(base + i);
}

void Painter::texturedMesh(const std::shared_ptr<const Bitmap>& texture, const Affine2& toPixels,
                           const std::vector<Vec2>& points, const std::vector<Vec2>& uvs,
                           const std::vector<int>& indices, Color color) {
  if (color.a <= 0 || points.empty() || uvs.size() != points.size()) return;
  use(texture);
  int base = static_cast<int>(vertices_.size());
  // `uvs` count upwards from the bottom while bitmap rows count downwards, hence 1 - y.
  for (size_t i = 0; i < points.size(); ++i)
    vertices_.push_back({toPixels.apply(points[i]), color, {uvs[i].x, 1 - uvs[i].y}});
  for (int i : indices) indices_.push_back(base + i);
}

Affine2 Painter::spriteUnitSquare(const Sprite& sprite) {
  Vec2 size = sprite.nativeSize();
  Vec2 pivot = sprite.pivot();
  // For a 2 x 1 sprite with its pivot at (0.5, 0.5), the square maps to x -1..1 and y -0.5..0.5,
  // which puts the pivot at the origin.
  return {size.x, 0, -pivot.x * size.x, 0, size.y, -pivot.y * size.y};
}

void Painter::sprite(const Sprite& sprite, const Affine2& spriteToPixels, Color color) {
  auto pixels = sprite.bitmap();
  if (!pixels) return;
  quad(pixels, spriteToPixels * spriteUnitSquare(sprite), color);
}

void Painter::polyline(const std::vector<Vec2>& points, const PolylineStyle& style) {
  // Lines carry no texture coordinates, so they need an untextured batch; triangulatePolyline then
  // appends to it with indices already offset.
  use(nullptr);
  triangulatePolyline(points, style, vertices_, indices_);
}

}  // namespace fl
