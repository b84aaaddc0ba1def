/*
 * Equips the cut-objects node when InitCut is called: first the slicer controller, then the object
 * to cut, then the handover to the cut-mode controller found through the active Root node. A
 * missing object or controller is logged, and the other steps still take effect.
 */
#include "game/cut/cut_sprite.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "game/cut/cut_obj_on_collider.h"
#include "game/cut/pve_game_control.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"

namespace flushline {

void CutSprite::load(const fl::Fields& f) {
  f.getNode("cutObject", cutObject);
}

void CutSprite::InitCut() {
  cut = CutManager();
  fl::SlicerController* controller = cut.AddCutControl(node());
  if (cutObject) {
    cut.AddCutObj(cutObject.get());
    cutObject->addComponent<CutObjOnCollider>();
  } else {
    fl::log::error("CutSprite on " + node()->path() + " names no cutObject.");
  }
  fl::Node* root = fl::Node::findActive(Const::Root);
  gameManager = root ? root->getComponent<GameManager>() : nullptr;
  pveGameControl = gameManager ? gameManager->pveGameControl : nullptr;
  // PvEGameControl clears this pointer in onEnable, and its setSlicerEnabled does nothing until it
  // is set here.
  if (pveGameControl)
    pveGameControl->slicerController = controller;
  else
    fl::log::error("CutSprite finds no cut-mode controller on Root.");
}

}  // namespace flushline
