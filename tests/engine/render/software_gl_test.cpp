// Which machines a window draws on with our own rasteriser: those whose only GL is a software one.
#include "engine/render/internal/software_gl.h"

#include <gtest/gtest.h>

namespace fl::detail {
namespace {

TEST(SoftwareGl, OnlyWithoutAGraphicsDeviceItsDisplayCanUseOrWhenSoftwareGlIsAskedFor) {
  struct Case {
    const char* what;
    // In order: the LIBGL_ALWAYS_SOFTWARE value, the driver name, whether there is a device, and
    // whether the display cannot use it, which is false when left out.
    GlMachine machine;
    bool software;
  };
  // Either missing hardware or a request is enough: without a device the answer is true even with
  // "0" and a hardware driver named. An empty value, "0" and "false" do not count as a request.
  const Case cases[] = {
      {"no device", {nullptr, nullptr, false}, true},
      {"a device", {nullptr, nullptr, true}, false},
      {"a device, software GL asked for", {"1", nullptr, true}, true},
      {"a device, LIBGL_ALWAYS_SOFTWARE=true", {"true", nullptr, true}, true},
      {"a device, LIBGL_ALWAYS_SOFTWARE=0", {"0", nullptr, true}, false},
      {"a device, LIBGL_ALWAYS_SOFTWARE=false", {"false", nullptr, true}, false},
      {"a device, LIBGL_ALWAYS_SOFTWARE empty", {"", nullptr, true}, false},
      {"a device, llvmpipe named", {nullptr, "llvmpipe", true}, true},
      {"a device, softpipe named", {nullptr, "softpipe", true}, true},
      {"a device, a GPU's Gallium driver named", {nullptr, "radeonsi", true}, false},
      {"no device, a GPU's driver named", {"0", "iris", false}, true},
      {"a device, a display that cannot use it", {nullptr, nullptr, true, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(onlySoftwareGl(c.machine), c.software) << c.what;
}

}  // namespace
}  // namespace fl::detail
