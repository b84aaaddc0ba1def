/*
 * Measures the pixel rectangle covered by what one node draws itself. Points pass through a single
 * matrix, from node to world to screen, into a Box that grows to hold them; a whole sprite gives
 * the four corners of its shown part, a polygon its points. Finding the shown part scans the
 * picture, so the result is kept in a map that has no lock: calls stay on one thread.
 */
#include "engine/render/screen_bounds.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace fl {

namespace {
struct Box {
  bool any = false;
  Vec2 lo, hi;
  void add(Vec2 p) {
    if (!any) {
      lo = hi = p;
      any = true;
      return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The unit square's corners through `m`.
  void addSquare(const Affine2& m) {
    // All four corners are needed: after a rotation or a flip, a different corner may be the
    // extreme one.
    for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) add(m.apply(c));
  }
};

// A picture's part that shows (alpha above 1/8), as a part of its unit square; the whole square
// when nothing shows or the pixels do not decode. Kept per bitmap (their ids are never reused).
Affine2 shownPart(const Sprite& sprite) {
  static std::unordered_map<uint64_t, Affine2> known;
  auto pixels = sprite.bitmap();
  // Nothing is stored on this path, since a null bitmap may only be waiting in a SpriteDecodeBatch
  // and a later call can still measure it.
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return {};
  auto it = known.find(pixels->id());
  if (it != known.end()) return it->second;
  int w = pixels->width(), h = pixels->height();
  // The range starts inside out, so x1 is still -1 after the scan if no pixel passed.
  int x0 = w, x1 = -1, y0 = h, y1 = -1;  // rows from the top
  const std::vector<uint8_t>& rgba = pixels->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(size_t(y) * w + x) * 4 + 3] > 32) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  Affine2 part;
  if (x1 >= 0) {
    // The + 1 takes in the last pixel's far edge. With w = 100, x0 = 10 and x1 = 89, l is 0.1 and
    // r is 0.9; with h = 50, y0 = 5 and y1 = 39, the flip to y up gives b = 0.2 and t = 0.9.
    float l = float(x0) / w, r = float(x1 + 1) / w;
    float b = 1 - float(y1 + 1) / h, t = 1 - float(y0) / h;
    part = {r - l, 0, l, 0, t - b, b};
  }
  return known[pixels->id()] = part;
}

Affine2 shownSquare(const Sprite& sprite) {
  return Painter::spriteUnitSquare(sprite) * shownPart(sprite);
}
}  // namespace

bool worldDrawingScreenBounds(const Node& node, ScreenBounds& out) {
  Camera* cam = Camera::main();
  if (!cam || !node.activeInHierarchy()) return false;
  Affine2 nodeToPixels =
      cam->worldToScreenMatrix(application::screenWidth(), application::screenHeight()) *
      node.worldMatrix();
  Box box;
  for (auto& c : node.components()) {
    auto* s = dynamic_cast<const SpriteRenderer*>(c.get());
    if (!s || !c->enabled()) continue;
    auto sprite = s->sprite();
    if (!sprite) continue;
    Affine2 m = nodeToPixels * s->spriteToLocal();
    if (s->hasPolygon()) {
      for (Vec2 p : s->polygonPoints()) box.add(m.apply(p));
    } else {
      box.addSquare(m * shownSquare(*sprite));
    }
  }
  NodeDrawing drawing;
  if (draw_hooks::any(DrawSpace::World) && draw_hooks::collect(DrawSpace::World, node, drawing)) {
    auto& library = SpriteLibrary::global();
    for (const SpriteDrawItem& item : drawing.items)
      if (auto sprite = library.find(item.sprite))
        box.addSquare(nodeToPixels * item.transform * shownSquare(*sprite));
  }
  if (!box.any) return false;
  // Written only on success; every false return leaves the caller's value as it was.
  out = {box.lo, box.hi};
  return true;
}

}  // namespace fl
