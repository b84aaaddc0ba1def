#pragma once
// Textures of a region of a picture made at exactly the size a window draws it, for upright
// quads that show part of a picture (an atlas cell), or all of it at one of several sizes, or
// larger than itself: once the same region has been drawn at the same size for a few frames in a
// row, its pixels are made at that size on a worker thread (areas averaged along a side that
// shrinks, linearly filtered along one that grows) and the window then copies them texel for
// pixel, which reads one texel a pixel instead of filtering four. What the pixels become is the
// window's choice: an SDL texture, or the pixels themselves for our own rasteriser. Private to
// the render module.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/pixel_jobs.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace fl {
class Bitmap;
}

namespace fl::detail {

class ExactTextures {
 public:
  /// Frames in a row a region is drawn at one size before its texture is made.
  static constexpr int kSteadyFrames = 3;
  /// Frames without a draw after which a texture (or the count towards one) is dropped.
  static constexpr int kIdleFrames = 60;
  /// Regions made at once on worker threads (each makes its whole picture again first, so this
  /// also bounds the memory they take); the others wait for a later frame.
  static constexpr int kMostMaking = 2;

  /// A region of a bitmap in its texels (x, y from the top left) and the size drawn, in pixels.
  struct Key {
    uint64_t bitmap = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int drawnWidth = 0, drawnHeight = 0;
    bool operator==(const Key&) const = default;
  };
  struct Found {
    void* made = nullptr;  // what the pixels became (drawnWidth x drawnHeight)
    bool opaque = false;   // every texel fully opaque
    /// The SDL texture, sampled nearest, of caches made for an SDL renderer.
    SDL_Texture* texture() const { return static_cast<SDL_Texture*>(made); }
  };
  /// Makes the finished pixels (RGBA, `width` x `height`) into what a window draws (null when
  /// it cannot), and lets go of one made before.
  struct Maker {
    std::function<void*(std::vector<uint8_t>& pixels, int width, int height)> make;
    std::function<void(void*)> destroy;
  };

  /// Textures of that renderer.
  explicit ExactTextures(SDL_Renderer* renderer);
  explicit ExactTextures(Maker maker) : maker_(std::move(maker)) {}
  ~ExactTextures();
  ExactTextures(const ExactTextures&) = delete;
  ExactTextures& operator=(const ExactTextures&) = delete;

  /// The texture made for that region of `bitmap` at that size, or none yet: then this draw
  /// counts towards making one (only decoded pictures, whose pixels can be made again).
  Found find(const std::shared_ptr<const Bitmap>& bitmap, const Key& key);
  /// Ends a frame: drops the textures not drawn for a while and those of pictures gone or
  /// changed since.
  void endFrame();
  /// Textures held now (for tests).
  size_t size() const;

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  using Making = PixelJob;
  struct Entry {
    void* texture = nullptr;
    bool opaque = false;
    std::weak_ptr<const Bitmap> owner;
    uint32_t version = 0;  // of the bitmap the texture (or the making) is for
    long lastFrame = -1;   // the last frame it was drawn in
    int framesInARow = 0;  // frames in a row it was drawn in, up to the last
    bool failed = false;   // its pixels could not be made: not tried again while it is drawn
    Making making;
  };
  void start(Entry& e, const Bitmap& bitmap, const Key& key);
  void adopt(Entry& e, const Key& key);
  void drop(Entry& e);

  Maker maker_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  AbandonedJobs abandoned_;  // makings of dropped entries, kept until they finish
  long frame_ = 0;
};

}  // namespace fl::detail
