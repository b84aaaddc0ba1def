#pragma once
// The SDL window implementation of RenderBackend; private to the render module.
#include <functional>
#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Renderer;

namespace fl::detail {

/// Draws into a window's renderer (not owned) inside the letterboxed viewport (anyShape: the
/// whole output).
std::unique_ptr<RenderBackend> makeWindowBackend(SDL_Renderer* renderer, bool hardware,
                                                 bool anyShape = false);
/// The largest rectangle of the design aspect (width:height) centred in an output of that size.
struct ViewportRect {
  int x = 0, y = 0, w = 0, h = 0;
};
ViewportRect letterbox(int outputWidth, int outputHeight, int designWidth, int designHeight);
/// The drawing area of a portrait game in a window of that size: the whole output for every
/// shape from 9:21 (tall phones) to 3:4 (tablets), letterboxed to the nearer of the two beyond
/// them (a landscape window shows the game at 3:4 between bars).
ViewportRect portraitView(int outputWidth, int outputHeight);

}  // namespace fl::detail
