#pragma once
// Sprite: a named image with a pivot and a pixels-per-unit scale.
//
// Its size is known from the PNG header at once; the pixels are decoded the first time they are
// asked for, so headless runs that only need sizes never decode. The PNG bytes stay, so that a
// window, which keeps the picture as a texture, may free the decoded pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Bitmap;

class Sprite {
 public:
  /// From PNG bytes whose header gave `width` x `height` pixels.
  Sprite(std::string name, std::string pngBytes, int width, int height, Vec2 pivot,
         float pixelsPerUnit);
  /// From pixels already in memory.
  Sprite(std::string name, std::shared_ptr<Bitmap> pixels, Vec2 pivot, float pixelsPerUnit);

  const std::string& name() const { return name_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  /// The point the sprite turns about, in 0..1 of its size from the bottom left.
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return ppu_; }
  /// Size in world units: pixels / pixels per unit.
  Vec2 nativeSize() const { return {width_ / ppu_, height_ / ppu_}; }
  /// The pixels, decoded on the first call; null (logged once) when they do not decode. While a
  /// SpriteDecodeBatch lives, a sprite not decoded yet joins it and reads null instead.
  std::shared_ptr<const Bitmap> bitmap() const;

 private:
  friend class SpriteDecodeBatch;
  /// Takes the decoded pixels (null: they did not decode); decoded pixels may be released and
  /// made again from the kept PNG bytes (see Bitmap::releasePixels).
  void adopt(std::shared_ptr<Bitmap> pixels) const;
  std::string name_;
  std::shared_ptr<const std::string> png_;  // the file bytes, kept while the pixels may go
  int width_, height_;
  Vec2 pivot_;
  float ppu_;
  mutable std::shared_ptr<Bitmap> pixels_;
  mutable bool failed_ = false;
  mutable bool batched_ = false;
};

/// Collects the sprites a frame asks for that are not decoded yet (see Sprite::bitmap), so that
/// they decode together on several threads; the frame is then drawn again. One at a time, on the
/// thread that draws; sprites must outlive it.
class SpriteDecodeBatch {
 public:
  SpriteDecodeBatch();
  ~SpriteDecodeBatch();
  SpriteDecodeBatch(const SpriteDecodeBatch&) = delete;
  SpriteDecodeBatch& operator=(const SpriteDecodeBatch&) = delete;

  bool empty() const { return pending_.empty(); }
  /// Decodes every collected sprite (in parallel) and empties the batch.
  void decodeAll();

 private:
  friend class Sprite;
  std::vector<const Sprite*> pending_;
  SpriteDecodeBatch* previous_;
};

}  // namespace fl
