/*
 * Draws the UI by walking the active nodes under the root canvases: a node's enabled graphics come
 * first, then the sprites its draw hooks supply. Layout is redone at the start of draw(), so
 * changes made after the pointer step still show.
 */
#include "engine/ui/ui_layer.h"

#include "engine/core/node.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

namespace fl::ui {

void UiLayer::draw(Painter& painter, World&) {
  layoutAll();
  // Asked once per draw, so without UI hooks no node pays for collect().
  bool hooks = draw_hooks::any(DrawSpace::Ui);
  auto& library = SpriteLibrary::global();
  forEachUiNode([&](Canvas& canvas, Node& n) {
    Affine2 toScreen = canvas.nodeToScreen(n);
    UiDrawContext ctx{painter, toScreen, canvas.scaleFactor()};
    for (Graphic* g : n.getComponents<Graphic>())
      if (g->enabled()) g->draw(ctx);
    if (hooks) {
      NodeDrawing d;
      // Item transforms are relative to the node, hence toScreen on the left; sprites the library
      // lacks are skipped.
      if (draw_hooks::collect(DrawSpace::Ui, n, d))
        for (auto& item : d.items)
          if (auto s = library.find(item.sprite))
            painter.sprite(*s, toScreen * item.transform, item.color);
    }
  });
}

void attach(Renderer& renderer) {
  renderer.addLayer(std::make_shared<UiLayer>());
}

}  // namespace fl::ui
