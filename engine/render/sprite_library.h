#pragma once
// SpriteLibrary: every sprite the game can show, by name.
//
// Asset bundles hand over PNG bytes; code can add pixels directly. Adding a name that exists
// replaces it (renderers look sprites up by name each frame, so they show the new one).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Bitmap;
class Sprite;

class SpriteLibrary {
 public:
  /// The process-wide library that sprite renderers and images read.
  static SpriteLibrary& global();

  /// Registers PNG bytes; decoding waits until the pixels are drawn. False with an error line
  /// when the name is empty, the header is not a PNG one or pixelsPerUnit is not above 0.
  bool addPng(std::string name, std::string bytes, Vec2 pivot = {0.5f, 0.5f},
              float pixelsPerUnit = 100);
  /// Registers pixels already in memory (same checks; a null or empty bitmap is refused).
  bool addBitmap(std::string name, std::shared_ptr<Bitmap> pixels, Vec2 pivot = {0.5f, 0.5f},
                 float pixelsPerUnit = 100);
  /// The sprite of that name, or null.
  std::shared_ptr<const Sprite> find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  void remove(std::string_view name);
  void clear();
  /// Every registered name, sorted.
  std::vector<std::string> names() const;
  /// Grows with every change, so holders of looked-up sprites know when to look again.
  uint64_t revision() const { return revision_; }

 private:
  bool checked(const std::string& name, float pixelsPerUnit) const;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  uint64_t revision_ = 1;
};

}  // namespace fl
