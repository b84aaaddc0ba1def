/*
 * Enters SpriteRenderer, LineRenderer, Camera and CoverView in the component registry with one
 * call, so scene data naming them loads after it.
 */
#include "engine/render/render_components.h"

#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/cover_view.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace fl {

void registerRenderComponents() {
  registry::add<SpriteRenderer>();
  registry::add<LineRenderer>();
  registry::add<Camera>();
  registry::add<CoverView>();
}

}  // namespace fl
