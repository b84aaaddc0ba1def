#pragma once
// CutManager: adds the slicer's components to a cut level and configures them: the slicer
// controller on the cut-objects node (pieces are not pushed apart, linear swipes) and the
// sliceable component with an invisible outline on the object to cut.
#include "engine/core/math.h"
#include "engine/slicer/slicer_controller.h"

namespace fl {
class Node;
}

namespace flushline {

class CutManager {
 public:
  /// Adds a slicer controller to `go`, switches off pushing pieces apart, sets the shared
  /// controller's slice type to linear and returns the controller of `go` (null for no node).
  fl::SlicerController* AddCutControl(fl::Node* go);
  /// The slice type of the shared (most recently added) controller.
  void SetSlicerType(fl::SliceType type);
  /// Swipe line colour (RGBA 0..1) of the shared controller; the game keeps the default.
  void SetControlLine(fl::Color col);
  /// Swipe line width in world units of the shared controller; the game keeps the default.
  void SetControlLineWidth(float val);
  /// Makes `go` sliceable, with a collider outline of width 0 (nothing drawn).
  void AddCutObj(fl::Node* go);
};

}  // namespace flushline
