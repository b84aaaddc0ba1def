#pragma once
// The UI drawing layer: every root canvas over the world, in canvas order, each node's graphics
// (and UI draw hooks, see node_draw_hooks.h) in hierarchy order.
#include <memory>

#include "engine/render/draw_layer.h"

namespace fl {
class Renderer;
}

namespace fl::ui {

class UiLayer : public DrawLayer {
 public:
  void draw(Painter& painter, World& world) override;
};

/// Adds the UI layer to a renderer.
void attach(Renderer& renderer);

}  // namespace fl::ui
