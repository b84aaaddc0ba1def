#pragma once
// Registers the render module's component types (SpriteRenderer, LineRenderer, Camera) so that
// scene data can create them.

namespace fl {
void registerRenderComponents();
}  // namespace fl
