#pragma once
// Test and benchmark support: the real game played by code in a world, as a finger would.
// loadFirstScene() boots the game from its first scene; Finger steps frames at the fixed
// 1/60 s and moves the primary pointer in world units through the main camera. A press or a
// release lasts the one frame it is made in, as the input stage reports them.
// No test framework here, so benchmarks can use it too.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/finger.h"

namespace fl::test {

/// A file's whole text; empty when it cannot be read.
inline std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The source file of shipped level `n` of a mode ("pvp" draw-path, "pve" cut).
inline std::string shippedLevelPath(const std::string& mode, int n) {
  return std::string(FLUSHLINE_SOURCE_DIR) + "/content/resources/Prefabs/Levels/" + mode +
         "/Level" + std::to_string(n) + ".json";
}

/// How many levels of a mode the content holds: Level1, Level2, ... without a gap.
inline int shippedLevelCount(const std::string& mode) {
  int n = 0;
  while (std::ifstream(shippedLevelPath(mode, n + 1))) ++n;
  return n;
}

/// Loads the game's first scene (content/scenes/start.json) into the current world and returns
/// the game root "Root"; null, with an error line, when the scene cannot be read.
inline Node* loadFirstScene() {
  auto scene = NodeTemplate::parse(
      readText(std::string(FLUSHLINE_SOURCE_DIR) + "/content/scenes/start.json"), "start");
  if (!scene) {
    log::error("Test support: the first scene cannot be read.");
    return nullptr;
  }
  scene->loadAsScene();
  return Node::findActive("Root");
}

/// The hint lines of a level object (the lines under its child "teachLines", in child order)
/// as world polylines; empty when it has none.
inline std::vector<std::vector<Vec2>> hintLines(const Node* level) {
  std::vector<std::vector<Vec2>> out;
  const Node* lines = level ? level->find("teachLines") : nullptr;
  if (!lines) return out;
  for (auto& child : lines->children()) {
    auto* line = child->getComponent<LineRenderer>();
    if (!line) continue;
    std::vector<Vec2> path;
    for (Vec3 v : line->positions()) path.push_back({v.x, v.y});
    out.push_back(std::move(path));
  }
  return out;
}

/// The centre of a UI node's rect in screen pixels (origin bottom left); (0, 0) when the node
/// is under no canvas.
inline Vec2 screenCentreOf(const Node& uiNode) {
  Canvas* canvas = Canvas::of(uiNode);
  if (!canvas) return {};
  Rect r = RectTransform::rectOf(uiNode);
  return canvas->nodeToScreen(uiNode).apply(r.min + r.size * 0.5f);
}

/// The world point under a screen point (main camera); the screen point itself without one.
inline Vec2 worldAtScreen(Vec2 screen) {
  Camera* camera = Camera::main();
  return camera ? camera->screenToWorld(screen).xy() : screen;
}

}  // namespace fl::test
