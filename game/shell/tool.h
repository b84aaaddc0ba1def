#pragma once
// Small operations the level code uses over and over: a delayed call, showing one child of a
// group, reading a rotation as an editor inspector shows it, resetting a transform. The guarded
// move and rotate tweens live in tool_tweens.h.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace fl {
class Node;
}

namespace flushline {

struct Tool {
  /// Sets `parObj` active, then each direct child active exactly when its name is
  /// `targetSonObjName` (several children of that name are all shown).
  static void ShowParObjAndTargetSonObj(fl::Node* parObj, const std::string& targetSonObjName);
  /// The world rotation as whole degrees in the range an editor inspector shows: z from -180 to
  /// 180 for a 2D object (an Euler z of 330 reads -30); halves round to the even neighbour.
  static fl::Vec3 GetInspectorRotaAngle(const fl::Node* trans);
  /// Local position 0, local Euler angles 0, local scale 1.
  static void SetObjLocalTransToZero(fl::Node* obj);
  /// The inspector reading of given world Euler angles and up-dot (the math of the above).
  static fl::Vec3 InspectorAngles(fl::Vec3 euler, float upDot);
};

}  // namespace flushline
