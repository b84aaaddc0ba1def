#pragma once
// The quick way to decode the PNGs the game ships: 8-bit RGB or RGBA, not interlaced, with no
// chunk that changes their colours. Their image data inflates in one go into a buffer of its
// known size (far quicker than a streaming inflate on large flat pictures) and is unfiltered
// there; libpng decodes every other PNG. Internal to engine/render.
#include <memory>
#include <string_view>

namespace fl {
class Bitmap;
}

namespace fl::detail {

/// The RGBA pixels of a plain PNG: 8-bit RGB or RGBA, not interlaced, holding only IHDR, IDAT
/// chunks one after the other, IEND and at most one background-colour chunk (bKGD, which
/// decoding to RGBA ignores) before the image data; bytes after IEND are ignored. Null for any
/// other PNG and for any fault (a bad CRC, image data that is short, long or corrupt, an
/// unknown row filter): the caller decodes those with libpng, which reports the fault.
std::shared_ptr<Bitmap> decodePlainPng(std::string_view bytes);

}  // namespace fl::detail
