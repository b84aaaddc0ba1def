// Renderer::drawWorld: sprite renderers, line renderers and hooked sprites of active nodes,
// ordered by sortingOrder, then farther (larger z) first, then hierarchy order.
#include <algorithm>
#include <typeinfo>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace fl {

namespace {

// One entry to sort and draw. At most one of sprite and line is set; with both null the entry
// stands for what a node's hooks supplied, found through the index ranges.
struct Item {
  int order;
  float z;
  size_t sequence;
  const Node* node;
  const SpriteRenderer* sprite = nullptr;
  const LineRenderer* line = nullptr;
  size_t hooked = 0, hookedCount = 0;  // range in the hooked list
  size_t lines = 0, lineCount = 0;     // range in the hooked lines
};

// Gathers everything drawable in one walk of the hierarchy. The hook check is made once per
// collector, so without world hooks no node pays for a collect() call.
struct Collector {
  bool hooks = draw_hooks::any(DrawSpace::World);
  std::vector<Item> items;
  std::vector<SpriteDrawItem> hooked;
  std::vector<LineDrawItem> lines;

  // Visits a node's renderers, then its hooks, then its children. With equal order and z, a child
  // therefore covers its parent and hooked drawing covers the node's own renderers.
  void visit(const Node* n) {
    // Returning here leaves out the whole subtree.
    if (!n->activeInHierarchy()) return;
    float z = n->position().z;
    for (auto& c : n->components()) {
      if (!c->enabled()) continue;
      // Both renderers are final, so the exact type tells them (cheaper than a cast).
      const Component& component = *c;
      const std::type_info& type = typeid(component);
      if (type == typeid(SpriteRenderer)) {
        auto* s = static_cast<const SpriteRenderer*>(c.get());
        items.push_back({s->sortingOrder(), z, items.size(), n, s});
      } else if (type == typeid(LineRenderer)) {
        auto* l = static_cast<const LineRenderer*>(c.get());
        items.push_back({l->sortingOrder(), z, items.size(), n, nullptr, l});
      }
    }
    if (hooks) {
      NodeDrawing d;
      if (draw_hooks::collect(DrawSpace::World, *n, d)) {
        // The ranges are indices because the shared vectors may reallocate as they grow. With 3
        // sprites already stored and 2 new ones, hooked is 3 and hookedCount is 2.
        Item it{d.sortingOrder, z, items.size(), n};
        it.hooked = hooked.size();
        it.hookedCount = d.items.size();
        for (auto& i : d.items) hooked.push_back(std::move(i));
        it.lines = lines.size();
        it.lineCount = d.lines.size();
        for (auto& l : d.lines) lines.push_back(std::move(l));
        items.push_back(it);
      }
    }
    for (size_t i = 0; i < n->childCount(); ++i) visit(n->child(i));
  }
};

}  // namespace

void Renderer::drawWorld(Painter& painter, World& world) {
  Camera* cam = Camera::main();
  if (!cam) return;  // no camera: only layers are drawn
  PixelSize size = painter.size();
  Affine2 view = cam->worldToScreenMatrix(size.width, size.height);
  float ppu = cam->pixelsPerUnit(size.width, size.height);

  Collector collect;
  for (auto& root : world.roots()) collect.visit(root.get());
  // Later items paint over earlier ones: order 0 at z 5, then order 0 at z 1, then order 1 at z 9.
  // The sequence is unique, so no two items tie.
  std::stable_sort(collect.items.begin(), collect.items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });

  auto& library = SpriteLibrary::global();
  // One buffer serves all lines, which saves an allocation for each.
  std::vector<Vec2> points;
  for (const Item& it : collect.items) {
    if (it.sprite) {
      auto s = it.sprite->sprite();
      if (!s) continue;
      // Applied right to left: sprite units to node units, to world, to pixels.
      Affine2 spriteToPixels = view * it.node->worldMatrix() * it.sprite->spriteToLocal();
      if (it.sprite->hasPolygon()) {
        if (auto pixels = s->bitmap())
          painter.texturedMesh(pixels, spriteToPixels, it.sprite->polygonPoints(),
                               it.sprite->polygonUvs(), it.sprite->polygonTriangles(),
                               it.sprite->color());
      } else {
        painter.sprite(*s, spriteToPixels, it.sprite->color());
      }
    } else if (it.line) {
      if (it.line->positionCount() < 2) continue;
      points.clear();
      // These positions are already in world units, so the node's matrix is left out. Widths need
      // the scale separately: 0.05 units at 100 pixels per unit is 5 pixels.
      for (const Vec3& p : it.line->worldPositions()) points.push_back(view.apply(p.xy()));
      PolylineStyle style{it.line->startWidth() * ppu, it.line->endWidth() * ppu,
                          it.line->startColor(), it.line->endColor()};
      painter.polyline(points, style);
    } else {
      // Hooked sprites are placed relative to their node, whereas hooked line points go through
      // the view alone and so must be in world units.
      Affine2 nodeToPixels = view * it.node->worldMatrix();
      for (size_t i = it.hooked; i < it.hooked + it.hookedCount; ++i) {
        const SpriteDrawItem& h = collect.hooked[i];
        // A sprite the library does not find is skipped, and the rest of the entry still draws.
        if (auto s = library.find(h.sprite))
          painter.sprite(*s, nodeToPixels * h.transform, h.color);
      }
      for (size_t i = it.lines; i < it.lines + it.lineCount; ++i) {
        const LineDrawItem& line = collect.lines[i];
        if (line.points.size() < 2 || line.width <= 0) continue;
        points.clear();
        for (Vec2 p : line.points) points.push_back(view.apply(p));
        // Repeating the first point closes the loop: 3 points become 4.
        if (line.closed) points.push_back(points.front());
        painter.polyline(points, {line.width * ppu, line.width * ppu, line.color, line.color});
      }
    }
  }
}

}  // namespace fl
