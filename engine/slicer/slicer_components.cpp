/*
 * Makes the slicer's components known to the registry and installs the draw hook that shows swipe
 * lines and collider outlines.
 */
#include "engine/slicer/slicer_components.h"

#include "engine/core/registry.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/sliceable.h"
#include "engine/slicer/slicer_controller.h"
#include "engine/slicer/slicer_drawing.h"

namespace fl {

void registerSlicerComponents() {
  registry::add<Sliceable>();
  registry::add<SlicerController>();
  registry::add<ColliderOutline>();
  installSlicerDrawing();
}

}  // namespace fl
