/*
 * Caches pictures resized on worker threads, one entry for each region and drawn size. find()
 * counts the frames in which an entry is drawn, has start() launch a making once the count is high
 * enough, and through adopt() turns finished pixels into a texture on the calling thread.
 * endFrame() removes stale entries and advances frame_, which the counting relies on, so it has to
 * run once a frame after that frame's find() calls. A texture handed out by find() stays owned by
 * the cache and may be destroyed by a later find() or endFrame().
 */
#include "engine/render/internal/exact_textures.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/resized_pixels.h"

namespace fl::detail {

size_t ExactTextures::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>()(k.bitmap);
  for (int v : {k.x, k.y, k.width, k.height, k.drawnWidth, k.drawnHeight})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

ExactTextures::ExactTextures(SDL_Renderer* renderer) {
  // The renderer is held as a plain pointer and its textures are destroyed through this cache, so
  // the cache must go before the renderer does.
  maker_.make = [renderer](std::vector<uint8_t>& pixels, int w, int h) -> void* {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
      log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    return t;
  };
  maker_.destroy = [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); };
}

ExactTextures::~ExactTextures() {
  // Only textures need freeing by hand; the members destroyed after this body hold the futures,
  // which wait for makings still running.
  for (auto& [key, e] : entries_)
    if (e.texture) maker_.destroy(e.texture);
}

size_t ExactTextures::size() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const auto& kv) { return kv.second.texture; }));
}

ExactTextures::Found ExactTextures::find(const std::shared_ptr<const Bitmap>& bitmap,
                                         const Key& key) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads to make them on, and its GPU filters texels for free.
  (void)bitmap, (void)key;
  return {};
#else
  if (!bitmap || !bitmap->refillable() || key.width <= 0 || key.height <= 0 ||
      key.drawnWidth <= 0 || key.drawnHeight <= 0 || key.drawnWidth > kLargest ||
      key.drawnHeight > kLargest)
    return {};
  Entry& e = entries_[key];
  // A new entry has no owner yet, so it passes through here as well and gets its owner and
  // version.
  if (e.version != bitmap->version() || e.owner.expired()) {
    drop(e);  // another bitmap's leftover or a changed picture: counted afresh
    e.owner = bitmap;
    e.version = bitmap->version();
  }
  // Several draws in one frame count once. Drawn in frames 7, 8 and 9 the count reaches 3; with
  // frame 8 missed, it is back at 1 in frame 9.
  if (e.lastFrame != frame_) e.framesInARow = e.lastFrame == frame_ - 1 ? e.framesInARow + 1 : 1;
  e.lastFrame = frame_;
  // Adopting before the texture test lets a making that has just finished be used by this very
  // draw.
  adopt(e, key);
  if (e.texture) return {e.texture, e.opaque};
  if (e.framesInARow >= kSteadyFrames && !e.making.valid() && !e.failed) start(e, *bitmap, key);
  return {};
#endif
}

void ExactTextures::start(Entry& e, const Bitmap& bitmap, const Key& key) {
  int making = 0;
  for (auto& [k, other] : entries_) making += other.making.valid();
  // The frame count is left as it is, so the next find() of this entry tries again.
  if (making >= kMostMaking) return;
  e.making = std::async(std::launch::async,
                        [refill = bitmap.refillFunction(), w = bitmap.width(), h = bitmap.height(),
                         key]() -> std::vector<uint8_t> {
                          std::vector<uint8_t> full;
                          if (!refill || !refill(full)) return {};
                          std::vector<uint8_t> region =
                              croppedPixels(full, w, h, key.x, key.y, key.width, key.height);
                          if (region.empty()) return {};
                          return resizedPixels(region, key.width, key.height, key.drawnWidth,
                                               key.drawnHeight);
                        });
}

void ExactTextures::adopt(Entry& e, const Key& key) {
  if (e.texture || !e.making.valid() || !finished(e.making)) return;
  // get() leaves the future invalid, which also frees its place in the count start() makes.
  std::vector<uint8_t> pixels = e.making.get();
  if (pixels.empty()) {
    e.failed = true;
    return;
  }
  // Read before make(), which takes the pixels by writable reference and may change or move them.
  bool opaque = allOpaque(pixels);
  void* t = maker_.make(pixels, key.drawnWidth, key.drawnHeight);
  if (!t) return;
  e.texture = t;
  e.opaque = opaque;
}

void ExactTextures::drop(Entry& e) {
  if (e.texture) maker_.destroy(e.texture);
  e.texture = nullptr;
  // A making still running finishes on its own; its result is dropped then.
  abandoned_.add(std::move(e.making));
  e.making = {};
  e.framesInARow = 0;
  e.failed = false;
}

void ExactTextures::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    auto owner = e.owner.lock();
    // An entry last drawn in frame 10 goes at the end of frame 70.
    if (!owner || owner->version() != e.version || frame_ - e.lastFrame >= kIdleFrames) {
      drop(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  abandoned_.sweep();
  ++frame_;
}

}  // namespace fl::detail
