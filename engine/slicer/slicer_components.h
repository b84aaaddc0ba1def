#pragma once
// Registers the slicer's component types (Sliceable, SlicerController, ColliderOutline) so that
// scene data can create them.

namespace fl {
void registerSlicerComponents();
}  // namespace fl
