// Pictures: the PNG header read and the full decode of bundle and resource pictures.
#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  std::string_view bytes = fl::fuzz::text(data, size);
  auto header = fl::png::readSize(bytes, "fuzz");
  auto bitmap = fl::png::decode(bytes, "fuzz");
  // What decodes has the size its header gives.
  if (bitmap && (!header || bitmap->width() != header->width || bitmap->height() != header->height))
    __builtin_trap();
  return 0;
}
