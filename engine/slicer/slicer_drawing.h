#pragma once
// Internal: the world draw hook that draws swipe lines and collider outlines.

namespace fl {
/// Adds the hook once per process; later calls do nothing.
void installSlicerDrawing();
}  // namespace fl
