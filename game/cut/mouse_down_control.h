#pragma once
// MouseDownControl: forwards a press that starts over one of its node's colliders, and the
// release of that press, to the cut-mode controller on the playfield. Put it on level nodes
// with colliders where a swipe may start (the drag wheel, large blocks).
#include "engine/core/component.h"
#include "engine/core/node.h"

namespace flushline {

class PvEGameControl;

class MouseDownControl : public fl::Component {
  FL_COMPONENT(MouseDownControl)
  /// The playfield node that carries the cut-mode controller.
  static constexpr const char* kGameSpace = "Root/Scenes/gameScene/GameSpace";

  /// Finds the PvEGameControl on kGameSpace (an error line when there is none).
  void start() override;
  void onPointerDown() override;
  void onPointerUp() override;

 private:
  fl::Ref<PvEGameControl> pvEGameControl;
};

}  // namespace flushline
