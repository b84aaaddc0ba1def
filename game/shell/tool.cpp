/*
 * Helpers without state for scene nodes; those that take a node return early on null. The rotation
 * reading has two halves: GetInspectorRotaAngle gathers the angles and the up direction,
 * InspectorAngles does the arithmetic alone.
 */
#include "game/shell/tool.h"

#include <cmath>

#include "engine/core/node.h"

namespace flushline {

void Tool::ShowParObjAndTargetSonObj(fl::Node* parObj, const std::string& targetSonObjName) {
  if (!parObj) return;
  parObj->setActive(true);
  for (size_t i = 0; i < parObj->childCount(); ++i) {
    fl::Node* child = parObj->child(i);
    child->setActive(child->name() == targetSonObjName);
  }
}

fl::Vec3 Tool::InspectorAngles(fl::Vec3 e, float d) {
  float x;
  if (d >= 0) {
    // With the up direction not pointing down, 330 reads -30 and 30 stays 30.
    x = (e.x >= 270 && e.x <= 360) ? e.x - 360 : e.x;
  } else {
    // With it pointing down, x is mirrored about 180: 30 reads 150 and 330 reads -150, while 120
    // stays as it is.
    x = ((e.x >= 0 && e.x <= 90) || (e.x >= 270 && e.x <= 360)) ? 180 - e.x : e.x;
  }
  float y = e.y > 180 ? e.y - 360 : e.y;
  float z = e.z > 180 ? e.z - 360 : e.z;
  // Nearest whole number, halves to the even neighbour (the default rounding mode).
  return {std::nearbyint(x), std::nearbyint(y), std::nearbyint(z)};
}

fl::Vec3 Tool::GetInspectorRotaAngle(const fl::Node* trans) {
  if (!trans) return {};
  fl::Vec2 up = trans->up();
  return InspectorAngles(trans->eulerAngles(), up.y);  // dot with world up (0, 1)
}

void Tool::SetObjLocalTransToZero(fl::Node* obj) {
  if (!obj) return;
  obj->setLocalPosition({0, 0, 0});
  obj->setLocalEulerAngles({0, 0, 0});
  obj->setLocalScale({1, 1, 1});
}

}  // namespace flushline
