#pragma once
// The offscreen backend: frames drawn in memory by our own rasteriser; private to the render
// module.
#include <memory>

#include "engine/render/render_backend.h"

namespace fl::detail {

/// A drawing area of that size in memory; width or height 0 follows the application's screen
/// size at every begin().
std::unique_ptr<RenderBackend> makeOffscreenBackend(int width, int height);

}  // namespace fl::detail
