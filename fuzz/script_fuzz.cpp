// Input scripts of headless runs.
#include "app/script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  auto script = fl::app::parseScript(fl::fuzz::text(data, size), "fuzz");
  // Parsed events come sorted by frame, none before frame 0.
  if (script) {
    long last = 0;
    for (const auto& e : script->events) {
      if (e.frame < last) __builtin_trap();
      last = e.frame;
    }
  }
  return 0;
}
