#pragma once
// GameControl: the base of both mode controllers: the touch test under the pointer and the
// set-up of a character's body, scale and collider.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/drawpath/big_or_normal.h"

namespace flushline {

class GameManager;
class GameUI;

class GameControl : public fl::Component {
 public:
  fl::Ref<GameManager> gameManager;  // scene data
  fl::Ref<GameUI> gameUI;            // scene data

  /// The node of the topmost collider under the primary pointer (main camera), skipping the
  /// playfield's own collider "GameSpace"; null when there is none or no camera.
  fl::Node* RayCheckTouch() const;
  /// The same at a world point.
  static fl::Node* TouchAt(fl::Vec2 worldPoint);
  /// Whether a press made now at the pointer is the playfield's: no UI element lies under it
  /// and the UI took no press this frame. A press belongs to the screen where it began, so the
  /// click that opened the level, or a press on a button, never reaches the mode controller.
  static bool PressIsOnPlayfield();
  /// Whether the game's scaled time stands still (a rewarded video shows): the controllers
  /// take no input and run no frame step then.
  static bool TimeStandsStill();

  /// Gravity scale 1 or 0, local scale `originScale` (or `targetScale` on every axis when
  /// `originScale` is zero) and the box collider preset of the current mode. In draw-path mode
  /// the body-sized child collider (child "bodyCollider") is on exactly with the Normal preset.
  void SetCharacterObj(fl::Node* characterObj, bool useGravity, float targetScale,
                       BigOrNormal bigOrNormal, fl::Vec3 originScale) const;

  /// Sets up the loaded level (the cut mode ignores the count).
  virtual void initGame(int characterCount) = 0;
  /// Erases what the last attempt left behind; called whenever a level is left.
  virtual void clearGame() = 0;

  /// Fields: "gameManager", "gameUI" (component references).
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
