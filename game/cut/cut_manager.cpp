/*
 * Attaches slicer components to nodes and sets their options. The setters act on the shared
 * controller and do nothing when there is none, so a controller has to be added before they are
 * called.
 */
#include "game/cut/cut_manager.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/sliceable.h"

namespace flushline {

fl::SlicerController* CutManager::AddCutControl(fl::Node* go) {
  if (!go) {
    fl::log::error("CutManager: no node for the slicer controller.");
    return nullptr;
  }
  auto* control = go->addComponent<fl::SlicerController>();
  control->setPushApart(false);
  // Reaches the new controller through shared(), which is the one added last; setPushApart above
  // acts on the new component directly.
  SetSlicerType(fl::SliceType::Linear);
  return go->getComponent<fl::SlicerController>();
}

void CutManager::SetSlicerType(fl::SliceType type) {
  if (fl::SlicerController* shared = fl::SlicerController::shared()) shared->setSliceType(type);
}

void CutManager::SetControlLine(fl::Color col) {
  if (fl::SlicerController* shared = fl::SlicerController::shared()) shared->setLineColor(col);
}

void CutManager::SetControlLineWidth(float val) {
  if (fl::SlicerController* shared = fl::SlicerController::shared()) shared->setLineWidth(val);
}

void CutManager::AddCutObj(fl::Node* go) {
  if (!go) {
    fl::log::error("CutManager: no node to make sliceable.");
    return;
  }
  go->addComponent<fl::Sliceable>();
  go->addComponent<fl::ColliderOutline>()->setLineWidth(0);
}

}  // namespace flushline
