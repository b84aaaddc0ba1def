#pragma once
// The texels the window's own rasteriser samples a picture from: the picture's own pixels, or,
// for a large decoded picture drawn well under its size, pixels of half its size (the picture
// then frees its own, as it does once a GPU holds it as a texture). A picture not sampled for a
// while lets go of them. Private to the render module.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/soft_raster.h"

namespace fl::detail {

class SampledPictures {
 public:
  /// Frames without sampling after which a picture's texels are let go.
  static constexpr int kIdleFrames = 60;
  struct Sampled {
    Texels texels;        // the whole picture (perhaps halved)
    bool halved = false;  // texels of half its size
    bool opaque = false;  // every texel fully opaque
  };
  /// `texelsPerPixel`: the fewest texels of the picture drawn along a pixel (see
  /// texelsPerPixel()). Valid until the picture changes or the frame ends.
  Sampled get(const std::shared_ptr<const Bitmap>& bitmap, float texelsPerPixel);
  /// Ends a frame: forgets pictures gone, lets go of those not sampled for a while.
  void endFrame();
  /// Pictures held now (for tests).
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Bitmap> owner;
    uint32_t version = 0;
    std::vector<uint8_t> halved;
    int opaque = -1;  // -1: not checked yet for these texels
    long lastFrame = 0;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  long frame_ = 0;
};

}  // namespace fl::detail
