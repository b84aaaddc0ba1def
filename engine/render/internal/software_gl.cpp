#include "engine/render/internal/software_gl.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fl::detail {

bool onlySoftwareGl(const GlMachine& m) {
  if (m.alwaysSoftware && *m.alwaysSoftware && std::strcmp(m.alwaysSoftware, "0") != 0 &&
      std::strcmp(m.alwaysSoftware, "false") != 0)
    return true;
  if (m.galliumDriver && (std::strcmp(m.galliumDriver, "llvmpipe") == 0 ||
                          std::strcmp(m.galliumDriver, "softpipe") == 0))
    return true;
  return !m.graphicsDevice;
}

bool onlySoftwareGl() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  GlMachine m;
  m.alwaysSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  m.galliumDriver = std::getenv("GALLIUM_DRIVER");
  // Every GPU driver of Linux shows a DRM node (card0, renderD128); NVIDIA's may show only its
  // own nvidia0 when its DRM module is not loaded.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) m.graphicsDevice = true;
  }
  if (std::filesystem::exists("/dev/nvidia0", ec)) m.graphicsDevice = true;
  return onlySoftwareGl(m);
#else
  return false;
#endif
}

}  // namespace fl::detail
