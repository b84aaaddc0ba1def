#pragma once
// Walks over the UI: layout of every rect, drawing order and the pointer ray cast.
#include <functional>

#include "engine/core/math.h"

namespace fl {
class Canvas;
class Graphic;
class Node;
}  // namespace fl

namespace fl::ui {

/// Lays out every RectTransform under the root canvases, parents first, then every CentredRow.
void layoutAll();
/// Every active node under the root canvases in drawing order (canvas order, then depth
/// first), with its canvas.
void forEachUiNode(const std::function<void(Canvas&, Node&)>& visit);
/// The node of the topmost enabled raycast-target graphic whose rect contains the screen point
/// (pixels, origin at the bottom left), or null.
Node* raycast(Vec2 screen);

}  // namespace fl::ui
