/*
 * Chooses the texels a picture is sampled from and keeps a per-picture entry between frames. get()
 * picks full or halved pixels and stamps the entry with the current frame; endFrame() uses that
 * stamp to drop idle entries, so it must run once a frame.
 */
#include "engine/render/internal/sampled_pictures.h"

#include "engine/render/bitmap.h"
#include "engine/render/internal/halved_pixels.h"
#include "engine/render/internal/pixel_jobs.h"
#include "engine/render/internal/texture_shrink.h"

namespace fl::detail {

SampledPictures::Sampled SampledPictures::get(const std::shared_ptr<const Bitmap>& bitmap,
                                              float texelsPerPixel) {
  Entry& e = entries_[bitmap->id()];
  // A new entry has an empty owner, which counts as expired, so it is set up here too.
  if (e.owner.expired() || e.version != bitmap->version()) {
    e.halved.clear();
    e.opaque = -1;
    e.owner = bitmap;
    e.version = bitmap->version();
  }
  e.lastFrame = frame_;
  bool half = halvable(*bitmap) && texelsPerPixel >= kHalveAt;
  // The opacity answer belongs to one set of texels, so switching between full and halved discards
  // it.
  if (half != !e.halved.empty()) e.opaque = -1;
  if (half && e.halved.empty()) {
    // Halved pixels made ahead (by the start-up prepass, on its threads) are used once.
    e.halved = bitmap->takeHalved();
    if (e.halved.empty())
      e.halved = halvedPixels(bitmap->pixels(), bitmap->width(), bitmap->height());
    bitmap->releasePixels();
  } else if (!half && !e.halved.empty()) {  // drawn larger than half of it shows well
    e.halved = {};
  }
  const std::vector<uint8_t>& texels = half ? e.halved : bitmap->pixels();
  if (e.opaque < 0) e.opaque = allOpaque(texels);
  int w = half ? bitmap->width() / 2 : bitmap->width();
  int h = half ? bitmap->height() / 2 : bitmap->height();
  return {{texels.data(), w, h}, half, e.opaque == 1};
}

void SampledPictures::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto owner = it->second.owner.lock();
    if (!owner) {
      it = entries_.erase(it);
    } else if (frame_ - it->second.lastFrame >= kIdleFrames) {
      // Sampled last in frame 10, a picture is let go at the end of frame 70.
      owner->releasePixels();  // a decoded picture makes them again when next needed
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace fl::detail
