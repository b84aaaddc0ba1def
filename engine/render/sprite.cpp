#include "engine/render/sprite.h"

#include "engine/render/bitmap.h"
#include "engine/render/png.h"

namespace fl {

Sprite::Sprite(std::string name, std::string pngBytes, int width, int height, Vec2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      png_(std::move(pngBytes)),
      width_(width),
      height_(height),
      pivot_(pivot),
      ppu_(pixelsPerUnit) {}

Sprite::Sprite(std::string name, std::shared_ptr<Bitmap> pixels, Vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      width_(pixels ? pixels->width() : 0),
      height_(pixels ? pixels->height() : 0),
      pivot_(pivot),
      ppu_(pixelsPerUnit),
      pixels_(std::move(pixels)) {}

std::shared_ptr<const Bitmap> Sprite::bitmap() const {
  if (pixels_ || failed_) return pixels_;
  pixels_ = png::decode(png_, "sprite " + name_);
  failed_ = !pixels_;
  std::string().swap(png_);  // the bytes are not needed again either way
  return pixels_;
}

}  // namespace fl
