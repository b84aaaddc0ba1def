#pragma once
// CutSprite: on "GameObjects/stones/cutObjects" of a cut level. At the level's first tick the
// cut-mode controller calls InitCut: the node gets the slicer controller, `cutObject` becomes
// sliceable and freezes at the top boundary (CutObjOnCollider), and the controller learns its
// slicer controller.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/cut/cut_manager.h"

namespace flushline {

class GameManager;
class PvEGameControl;

class CutSprite : public fl::Component {
  FL_COMPONENT(CutSprite)
  /// The object made sliceable (scene data "cutObject", a node path).
  fl::Ref<fl::Node> cutObject;
  fl::Ref<GameManager> gameManager;
  fl::Ref<PvEGameControl> pveGameControl;

  /// Equips the level with the slicer; adds new components each time it runs.
  void InitCut();
  void load(const fl::Fields& fields) override;

 private:
  CutManager cut;
};

}  // namespace flushline
