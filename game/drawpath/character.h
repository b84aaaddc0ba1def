#pragma once
// Character: the component on every character of both modes. In draw-path mode it reacts to
// contacts once its walk has started (canCheckDie): another character or an obstacle kills it,
// a switch opens its door, an enemy area sets its monster moving. In cut mode every contact
// is checked: the toilet wins, any other contact at a tilt of 60 degrees or more is a fall;
// levels 8 and 31 open the bar of a key, and springs in levels 4, 27, 31 and 33 throw the
// character up from their "jumpPos".
//
// A draw-path character carries its touch box on its own node and a body-sized collider on the
// child "bodyCollider" (tagged like the character, reporting here through the shared body), so
// two walking characters who meet collide although the walking touch box is tiny.
#include "engine/core/component.h"
#include "engine/core/node.h"

namespace flushline {

class GameManager;

class Character : public fl::Component {
  FL_COMPONENT(Character)
  fl::Ref<GameManager> gameManager;
  bool isTouchDie = false;
  bool isTouchPlayer = false;
  bool isWin = false;
  bool isFail = false;
  bool canRun = false;
  /// Tilt in degrees at which a cut-mode character has fallen over.
  static constexpr float charaLoseAngleZ = 60;
  bool canCheckDie = false;

  void awake() override;
  /// Cut mode: +0.1 world units along x per frame while canRun.
  void update() override;
  void onCollisionEnter(fl::Node* other) override { OnContact(other); }
  void onTriggerEnter(fl::Node* other) override { OnContact(other); }
  /// The contact rules of the current mode.
  void OnContact(fl::Node* other);
  /// The cut-mode rules for a contact with `other` in the level of design number `originLev`.
  void OnCutContact(fl::Node* other, int originLev);
  void load(const fl::Fields& fields) override;
  void describe(fl::DumpInfo& info) const override;

 private:
  void OnDrawPathContact(fl::Node* other);
};

}  // namespace flushline
