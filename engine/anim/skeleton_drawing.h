#pragma once
// Draws skeleton animations: world skeletons with the sprites of the world, UI skeletons with
// the UI, through the renderer's node draw hooks.

namespace fl {
/// Adds the two draw hooks once.
void installSkeletonDrawing();
}  // namespace fl
