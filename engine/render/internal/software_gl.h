#pragma once
// Whether the only OpenGL a window here would get is a software rasteriser (Mesa's llvmpipe on a
// machine without a graphics device), told without loading any GL driver. Such a window draws
// faster with our own rasteriser into its plain window surface. Private to the render module.
#include <string>

struct SDL_Window;

namespace fl::detail {

/// What the choice reads: two environment variables (null when unset) and the device nodes.
struct GlMachine {
  const char* alwaysSoftware = nullptr;  // LIBGL_ALWAYS_SOFTWARE
  const char* galliumDriver = nullptr;   // GALLIUM_DRIVER
  bool graphicsDevice = false;           // a DRM card or render node, or NVIDIA's device
  /// The window's X server renders nothing directly (no DRI3 or DRI2: Xvfb, a remote display):
  /// its GL is software whatever devices the machine has.
  bool indirectDisplay = false;
};

/// Software only when asked for (LIBGL_ALWAYS_SOFTWARE set to anything but 0 or false, or a
/// software Gallium driver named), when no graphics device exists at all, or when the display
/// cannot use one.
bool onlySoftwareGl(const GlMachine& machine);

/// Whether the X server showing `window` offers neither DRI3 nor DRI2 (false for other displays).
bool indirectXDisplay(SDL_Window* window);

/// This machine and the display of `window` (false on platforms whose GL is always a device's:
/// the browser, phones).
bool onlySoftwareGl(SDL_Window* window);

}  // namespace fl::detail
