#pragma once
// Where a world node's own drawing lands on the screen.
#include "engine/core/math.h"

namespace fl {

class Node;

/// Screen pixels, origin at the bottom left.
struct ScreenBounds {
  Vec2 min, max;
};

/// The bounding box, in screen pixels at the application's screen size through the main
/// camera, of what the node itself draws in the world: its enabled sprite renderers (a polygon
/// sprite by its polygon, else the part of the sprite's picture that shows, its transparent
/// margins left out) and what the world draw hooks add for it (a skeleton's attachments).
/// Children are not included. False when the node is not active, draws nothing in the world,
/// or there is no main camera. Decodes the pictures it measures (meant for dumps, not frames).
bool worldDrawingScreenBounds(const Node& node, ScreenBounds& out);

}  // namespace fl
