#pragma once
// The window drawn by our own rasteriser: each frame is drawn in memory and copied into the
// window's plain surface (shared memory with the X server), with no GL at all. Chosen where the
// only GL is a software one, which fills pixels several times slower. Private to the render
// module.
#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Window;

namespace fl::detail {

/// Draws into `window`'s surface (the window is not owned) inside the letterboxed viewport
/// (anyShape: the whole window); black bars beyond it.
std::unique_ptr<RenderBackend> makeSurfaceBackend(SDL_Window* window, bool anyShape = false);

}  // namespace fl::detail
