/*
 * Keeps the map from names to sprites and a revision counter that tells holders when to look
 * again. Both ways of adding check their input first and change map and counter only on success,
 * so a refused add leaves an earlier sprite of that name in place. Sprites are shared: one that is
 * replaced or removed lives on while somebody holds it.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"

namespace fl {

SpriteLibrary& SpriteLibrary::global() {
  static SpriteLibrary library;
  return library;
}

bool SpriteLibrary::checked(const std::string& name, float pixelsPerUnit) const {
  if (name.empty()) {
    log::error("Sprite library: a sprite needs a name");
    return false;
  }
  // Written as a negation so that NaN is refused too; Sprite::nativeSize() divides by this value.
  if (!(pixelsPerUnit > 0)) {
    log::error("Sprite library: '" + name + "' has pixels per unit " +
               std::to_string(pixelsPerUnit) + ", must be above 0");
    return false;
  }
  return true;
}

bool SpriteLibrary::addPng(std::string name, std::string bytes, Vec2 pivot, float pixelsPerUnit) {
  if (!checked(name, pixelsPerUnit)) return false;
  // Only the size is read here, so damage further on in the data shows when the pixels are first
  // decoded.
  auto size = png::readSize(bytes, "sprite " + name);
  if (!size) return false;
  // The sprite takes a copy of the name, which is still needed as the map key below.
  auto sprite = std::make_shared<Sprite>(name, std::move(bytes), size->width, size->height, pivot,
                                         pixelsPerUnit);
  sprites_[std::move(name)] = std::move(sprite);
  ++revision_;
  return true;
}

bool SpriteLibrary::addBitmap(std::string name, std::shared_ptr<Bitmap> pixels, Vec2 pivot,
                              float pixelsPerUnit) {
  if (!checked(name, pixelsPerUnit)) return false;
  if (!pixels || pixels->width() == 0 || pixels->height() == 0) {
    log::error("Sprite library: '" + name + "' has no pixels");
    return false;
  }
  auto sprite = std::make_shared<Sprite>(name, std::move(pixels), pivot, pixelsPerUnit);
  sprites_[std::move(name)] = std::move(sprite);
  ++revision_;
  return true;
}

std::shared_ptr<const Sprite> SpriteLibrary::find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : it->second;
}

void SpriteLibrary::remove(std::string_view name) {
  sprites_.erase(std::string(name));
  // Counts even if the name was absent; holders then merely repeat one lookup.
  ++revision_;
}

void SpriteLibrary::clear() {
  sprites_.clear();
  ++revision_;
}

std::vector<std::string> SpriteLibrary::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : sprites_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace fl
