#pragma once
// CutObject: a cut object of level 20 that turns along the track: touching a "turnLeft" marker
// moves it to world (-0.416, 18.165) in 1.5 s, a "turnRight" marker to (-1.66, -3.149); each
// turn at most once while enabled, and only in the level of design number 20.
#include "engine/core/component.h"
#include "engine/core/node.h"

namespace fl {
class Body2D;
}

namespace flushline {

class GameManager;

class CutObject : public fl::Component {
  FL_COMPONENT(CutObject)
  bool hasTurnLeft = false;
  /// Also set in advance by level20StopTurnRight, barring the right turn.
  bool hasTurnRight = false;

  void onEnable() override;
  void onCollisionEnter(fl::Node* other) override;

 private:
  fl::Ref<fl::Body2D> rigidbody;
  int originLev = 0;
  fl::Ref<GameManager> gameManager;
};

}  // namespace flushline
