#pragma once
// PNG files: the size from the header alone, decoding to a Bitmap, encoding a Bitmap.
// libpng does the pixel work inside png.cpp, except for the plain 8-bit RGB(A) pictures the game
// ships, which internal/plain_png.cpp decodes in one go.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

class Bitmap;

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

namespace png {
/// Largest width or height accepted, in pixels (a 4096x4096 picture decodes to 64 MB).
inline constexpr int kMaxSide = 4096;
/// The image size read from the signature and IHDR chunk without decoding; empty (with an error
/// line naming `source`) when the bytes are not a PNG header or the size is 0 or above kMaxSide.
std::optional<PixelSize> readSize(std::string_view bytes, std::string_view source);
/// Decoded RGBA pixels; null with an error line when the bytes do not decode. Before any pixel
/// work the size is checked and every chunk must lie whole inside the bytes, up to IEND.
std::shared_ptr<Bitmap> decode(std::string_view bytes, std::string_view source);
/// PNG file bytes of the bitmap; empty with an error line on failure.
std::string encode(const Bitmap& bitmap);
/// Writes the bitmap as a PNG file; false with an error line on failure.
bool save(const Bitmap& bitmap, const std::string& path);
}  // namespace png

}  // namespace fl
