#pragma once
// Whether the only OpenGL a window here would get is a software rasteriser (Mesa's llvmpipe on a
// machine without a graphics device), told without loading any GL driver. Such a window draws
// faster with our own rasteriser into its plain window surface. Private to the render module.
#include <string>

namespace fl::detail {

/// What the choice reads: two environment variables (null when unset) and the device nodes.
struct GlMachine {
  const char* alwaysSoftware = nullptr;  // LIBGL_ALWAYS_SOFTWARE
  const char* galliumDriver = nullptr;   // GALLIUM_DRIVER
  bool graphicsDevice = false;           // a DRM card or render node, or NVIDIA's device
};

/// Software only when asked for (LIBGL_ALWAYS_SOFTWARE set to anything but 0 or false, or a
/// software Gallium driver named) or when no graphics device exists at all.
bool onlySoftwareGl(const GlMachine& machine);

/// This machine (false on platforms whose GL is always a device's: the browser, phones).
bool onlySoftwareGl();

}  // namespace fl::detail
