/*
 * Turns a sprite's PNG bytes into pixels on demand, one at a time or a frame's worth together.
 * While a batch lives, g_batch points to it, and bitmap() queues undecoded sprites there instead
 * of decoding. Both ways end in adopt(), which records the outcome. In a batch the workers only
 * fill their own slots of a result vector; sprite state changes on the calling thread.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/bitmap.h"
#include "engine/render/internal/spread_work.h"
#include "engine/render/png.h"

namespace fl {

Sprite::Sprite(std::string name, std::string pngBytes, int width, int height, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      png_(std::make_shared<const std::string>(std::move(pngBytes))),
      width_(width),
      height_(height),
      pivot_(pivot),
      ppu_(pixelsPerUnit) {}

// The sizes are read before the pointer is moved away because pixels_ is declared last in the
// class, and members initialise in declaration order.
Sprite::Sprite(std::string name, std::shared_ptr<Bitmap> pixels, Vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      width_(pixels ? pixels->width() : 0),
      height_(pixels ? pixels->height() : 0),
      pivot_(pivot),
      ppu_(pixelsPerUnit),
      pixels_(std::move(pixels)) {}

namespace {
SpriteDecodeBatch* g_batch = nullptr;
}  // namespace

std::shared_ptr<const Bitmap> Sprite::bitmap() const {
  if (pixels_ || failed_) return pixels_;
  if (!png_) {  // made from pixels that were null
    failed_ = true;
    return nullptr;
  }
  if (g_batch) {
    // The flag keeps a sprite drawn several times in a frame from being queued twice.
    if (!batched_) g_batch->pending_.push_back(this);
    batched_ = true;
    return nullptr;
  }
  adopt(png::decode(*png_, "sprite " + name_));
  return pixels_;
}

void Sprite::adopt(std::shared_ptr<Bitmap> pixels) const {
  pixels_ = std::move(pixels);
  failed_ = !pixels_;
  batched_ = false;
  if (!pixels_) return;
  // Captures the shared bytes and a copy of the name, not the sprite, so a bitmap that outlives
  // its sprite can still be refilled.
  pixels_->setRefill([png = png_, name = name_](std::vector<uint8_t>& out) {
    auto again = png::decode(*png, "sprite " + name);
    if (!again) return false;
    out = std::move(again->mutablePixels());
    return true;
  });
}

SpriteDecodeBatch::SpriteDecodeBatch() : previous_(g_batch) {
  g_batch = this;
}

SpriteDecodeBatch::~SpriteDecodeBatch() {
  // Sprites never decoded get their flag back; otherwise a later batch would not queue them.
  for (const Sprite* s : pending_) s->batched_ = false;
  g_batch = previous_;
}

void SpriteDecodeBatch::decodeAll() {
  std::vector<const Sprite*> work;
  work.swap(pending_);
  if (work.empty()) return;
  // The largest first, so that no large picture starts last and keeps the others waiting; but
  // the smallest before them all, alone on this thread: the decoder's own one-time set-up is not
  // made for threads.
  auto area = [](const Sprite* s) { return int64_t{s->width_} * s->height_; };
  std::stable_sort(work.begin(), work.end(),
                   [&](const Sprite* a, const Sprite* b) { return area(a) > area(b); });
  // Moves the last, smallest entry to the front: areas 900, 400, 100 become 100, 900, 400. Slot 0
  // is then decoded here, and the workers take the rest from index 1.
  std::rotate(work.begin(), work.end() - 1, work.end());
  std::vector<std::shared_ptr<Bitmap>> out(work.size());
  out[0] = png::decode(*work[0]->png_, "sprite " + work[0]->name_);
  detail::spreadWork(work.size() - 1, [&](size_t i) {
    out[i + 1] = png::decode(*work[i + 1]->png_, "sprite " + work[i + 1]->name_);
  });
  for (size_t i = 0; i < work.size(); ++i) work[i]->adopt(std::move(out[i]));
}

}  // namespace fl
