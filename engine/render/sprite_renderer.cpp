/*
 * Holds what a node shows: a sprite name, a colour, flips, a sorting order and an optional
 * polygon. The sprite is asked for through SpriteByName each time, so a replacement in the library
 * appears without a call here. The polygon is independent of the name: setSprite() leaves it in
 * place, and its uvs then apply to the new picture.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace fl {

void SpriteRenderer::setSprite(std::string name) {
  sprite_.setName(std::move(name));
}

std::shared_ptr<const Sprite> SpriteRenderer::sprite() const {
  return sprite_.get(node(), "SpriteRenderer");
}

Vec2 SpriteRenderer::nativeSize() const {
  auto s = sprite();
  return s ? s->nativeSize() : Vec2{};
}

// The pivot is the origin, so a flip is a sign change with no shift: with flipX, a point at x =
// 0.3 lands at -0.3.
Affine2 SpriteRenderer::spriteToLocal() const {
  Affine2 m;
  m.a = flipX_ ? -1.0f : 1.0f;
  m.d = flipY_ ? -1.0f : 1.0f;
  return m;
}

void SpriteRenderer::setPolygon(std::vector<Vec2> points, std::vector<Vec2> uvs,
                                std::vector<int> triangles) {
  bool ok = points.size() == uvs.size() && triangles.size() % 3 == 0 && !triangles.empty();
  // Both lists have the same length, so one range check covers points and uvs. With 4 points,
  // indices 0 to 3 pass and a single 4 refuses the whole polygon.
  for (int i : triangles) ok = ok && i >= 0 && size_t(i) < points.size();
  if (!ok) {
    log::error("SpriteRenderer on node \"" + (node() ? node()->name() : std::string()) +
               "\": polygon refused (" + std::to_string(points.size()) + " points, " +
               std::to_string(uvs.size()) + " uvs, " + std::to_string(triangles.size()) +
               " indices)");
    return;
  }
  polygonPoints_ = std::move(points);
  polygonUvs_ = std::move(uvs);
  polygonTriangles_ = std::move(triangles);
}

void SpriteRenderer::clearPolygon() {
  polygonPoints_.clear();
  polygonUvs_.clear();
  polygonTriangles_.clear();
}

void SpriteRenderer::load(const Fields& fields) {
  // Each current value serves as the default, so a field missing from the data keeps what was set.
  setSprite(fields.getString("sprite", sprite_.name()));
  color_ = fields.getColor("color", color_);
  flipX_ = fields.getBool("flipX", flipX_);
  flipY_ = fields.getBool("flipY", flipY_);
  sortingOrder_ = fields.getInt("sortingOrder", sortingOrder_);
}

void SpriteRenderer::describe(DumpInfo& info) const {
  if (!sprite_.name().empty()) info.sprite = sprite_.name();
  if (hasPolygon()) info.extra["polygonPoints"] = std::to_string(polygonPoints_.size());
}

}  // namespace fl
