#pragma once
// ObjOnCollider: a block or red button whose body type is set when it is enabled and changes when
// "upSum" touches it. A node named with "redBtn" and a number ("redBtn_2") is a red button:
// touched by "upSum" or the character it enables the RedKuaiMove of "redKuais/redKuai_<n>"
// under its grandparent, and in level 34 it also ends the cutting phase.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/physics/body_2d.h"

namespace flushline {

class ObjOnCollider : public fl::Component {
  FL_COMPONENT(ObjOnCollider)
  /// Scene data "startRigidbodyType" and "collEnterRigidbodyType" ("Dynamic", "Kinematic",
  /// "Static" or 0, 1, 2).
  fl::BodyType startRigidbodyType = fl::BodyType::Static;
  fl::BodyType collEnterRigidbodyType = fl::BodyType::Dynamic;

  void onEnable() override;
  void onCollisionEnter(fl::Node* other) override;
  /// Enables the red block numbered like this button (an error line when there is none).
  void SwitchFun();
  void load(const fl::Fields& fields) override;

 private:
  fl::Ref<fl::Body2D> rigidbody;
};

}  // namespace flushline
