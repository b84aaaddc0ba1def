#include "engine/render/internal/software_gl.h"

#include <SDL.h>
#include <SDL_syswm.h>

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
  return !m.graphicsDevice || m.indirectDisplay;
}

// Asked through the X library SDL has already loaded (no link to it of our own).
bool indirectXDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  bool indirect = false;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    indirect = !query(info.info.x11.display, "DRI3", &opcode, &event, &error) &&
               !query(info.info.x11.display, "DRI2", &opcode, &event, &error);
  }
  SDL_UnloadObject(x11);
  return indirect;
#else
  (void)window;
  return false;
#endif
}

bool onlySoftwareGl(SDL_Window* window) {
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
  if (m.graphicsDevice) m.indirectDisplay = indirectXDisplay(window);
  return onlySoftwareGl(m);
#else
  (void)window;
  return false;
#endif
}

}  // namespace fl::detail
