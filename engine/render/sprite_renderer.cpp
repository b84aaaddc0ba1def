#include "engine/render/sprite_renderer.h"

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"

namespace fl {

void SpriteRenderer::setSprite(std::string name) {
  if (name == spriteName_) return;
  spriteName_ = std::move(name);
  cachedRevision_ = 0;
  reported_ = false;
}

std::shared_ptr<const Sprite> SpriteRenderer::sprite() const {
  auto& library = SpriteLibrary::global();
  if (cachedRevision_ != library.revision()) {
    cached_ = spriteName_.empty() ? nullptr : library.find(spriteName_);
    cachedRevision_ = library.revision();
    if (!cached_ && !spriteName_.empty() && !reported_) {
      reported_ = true;
      log::error("SpriteRenderer on '" + (node() ? node()->path() : std::string("?")) +
                 "': no sprite named '" + spriteName_ + "'");
    }
  }
  return cached_;
}

Vec2 SpriteRenderer::nativeSize() const {
  auto s = sprite();
  return s ? s->nativeSize() : Vec2{};
}

Affine2 SpriteRenderer::spriteToLocal() const {
  Affine2 m;
  m.a = flipX_ ? -1.0f : 1.0f;
  m.d = flipY_ ? -1.0f : 1.0f;
  return m;
}

void SpriteRenderer::load(const Fields& fields) {
  setSprite(fields.getString("sprite", spriteName_));
  color_ = fields.getColor("color", color_);
  flipX_ = fields.getBool("flipX", flipX_);
  flipY_ = fields.getBool("flipY", flipY_);
  sortingOrder_ = fields.getInt("sortingOrder", sortingOrder_);
}

void SpriteRenderer::describe(DumpInfo& info) const {
  if (!spriteName_.empty()) info.sprite = spriteName_;
}

}  // namespace fl
