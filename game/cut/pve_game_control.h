#pragma once
// PvEGameControl: the cut mode. The player has one to three swipes; each release of a press
// counts as one cut, the slicer splits what the swipe crosses and from the first cut on the cut
// objects fall. When the cuts are used up the character waits (3 s in most levels), then walks
// right 0.1 units a frame; reaching the toilet wins, falling over (60 degrees of tilt at a
// contact) or 9 s of walking lose. Some levels have a wheel dragged sideways instead of cut.
//
// The controller sits on the playfield node "Root/Scenes/gameScene/GameSpace" with the
// playfield's box collider (a trigger) and reads the pointer itself: a press that starts
// within that collider while it is enabled, whatever collider of the level lies on top, and
// not over the UI, reaches PointerDown, and its release PointerUp (one cut unless it dragged
// the wheel). A press the controller does not take (over a button, in the first 0.3 s) holds
// the slicer off until its release, so it neither cuts nor counts. A MouseDownControl forwards
// the same press once more; the controller takes each press once.
//
// Layout of a cut level object, for the level author (paths under the level object):
//   - the level object's own tag: "twoCuts" gives 2 cuts, "thresCuts" 3, anything else 1;
//   - "originLev": its first child's name is the design number that keys every level rule;
//   - "teachLines": the hint swipes, shown for levels 1 to 5;
//   - first child of "players": the character, with a Body2D, a BoxCollider2D (set to the
//     cut-mode box at set-up), a SkeletonAnimation and a Character;
//   - first child of "toilets": the toilet, tag "pveToilet", with a SpriteRenderer;
//   - "GameObjects/stones/cutObjects": carries CutSprite, whose "cutObject" names the one node
//     made sliceable; its children have bodies (static, or dynamic with gravity 0 so that they
//     hang still): the first cut makes every child dynamic, and once there are two or more
//     children every non-static one gets gravity 1. Put the sliceable object here as its
//     only child when it should hang until it is cut;
//   - "GameObjects/zhangAis/": gadgets ("key" and "bangZi" in levels 8 and 31, the wheel
//     "huaLun/lunZi" tagged "dragObj" in 16, 25 and 30, "teachHuaLun/hand1" in 16, the moving
//     blocks of 3 and 24, "zhuanZis" in 20, "qianQiu_1"/"qianQiu_2" in 29);
//   - the wheel carries a MouseDownControl, so that a press on it is taken even in the
//     first 0.3 s of the level.
// Every tween started here is bound to a node of the level object and ends with it.
#include <optional>

#include "engine/core/math.h"
#include "engine/time/routine.h"
#include "game/drawpath/game_control.h"

namespace fl {
class SlicerController;
}

namespace flushline {

class Character;

class PvEGameControl : public GameControl {
  FL_COMPONENT(PvEGameControl)
  int cutSumTime = 1;
  int remainCutTime = 0;
  fl::Ref<fl::Node> cutObjsPar;
  bool isEquiring = false;
  fl::Ref<fl::Node> dragObj;
  bool isDraging = false;
  bool canStartCheck = false;
  fl::Ref<fl::SlicerController> slicerController;

  // Set by code only.
  bool canOperation = false;
  fl::Ref<fl::Node> player;
  fl::Ref<fl::Node> toilet;
  fl::Ref<Character> character;
  bool isCheckEndStage = false;
  int remainTime = 0;
  static constexpr int remainTimeMax = 9;  // seconds of walking allowed
  int curLev = 0;
  fl::Vec3 startClickPos;    // screen pixels
  fl::Vec3 dragObjStartPos;  // world units
  bool hasInitGameComplete = false;
  bool canUpdate = true;
  fl::Vec3 playerRota;  // degrees
  bool playerCanRun = false;

  /// Sets up the loaded cut level (the in-game screen's level object).
  void initGame();
  void initGame(int /*characterCount*/) override { initGame(); }
  /// Nothing to clear in the cut mode.
  void clearGame() override {}
  /// Ends the cutting phase: the slicer goes off after 0.7 s, the walk starts after the
  /// level's walk delay and the end test runs every frame from now on.
  void FinishCut();
  /// Enables the box collider of this node (0.3 s after set-up).
  void ReacticveBoxCollider();
  /// Press and release on the playfield (or forwarded by MouseDownControl); each press is
  /// taken once, and a release without a taken press does nothing.
  void PointerDown();
  void PointerUp();
  /// The opening moves of the gadgets and the drag wheel of the level (called by initGame).
  void SetGadgetAni();
  void SetDragObj();

  /// The tilt the character is held to: |z| mod 360, at most 30 on the way up from 0, at
  /// least 330 on the way down from 360 (45 -> 30, 300 -> 330).
  static float LockedTiltZ(float z);

  void update() override;
  void onEnable() override;
  void onDisable() override;
  void describe(fl::DumpInfo& info) const override;

 private:
  /// The pointer's press and release of this frame.
  void readPointer();
  /// The press is within the enabled game-space collider and not over the UI.
  bool pressIsOnThisPlayfield() const;
  void openStartCheck();
  bool IsHasIntersititialAd() const;
  void SetCharaRigibody();
  void PointerMoving();
  void Checking();
  void unlockAllCutObj();
  void SlicerEnableFalse();
  void CharaCanRun();
  fl::Routine CountDown();
  void CheckEndStage();
  void LockPlayerRotate();
  void DelayPveWin();
  void setSlicerEnabled(bool enabled);
  fl::Node* levelObject() const;
  int originLev() const;
  std::optional<fl::RoutineId> countDown_;
  bool pressTaken_ = false;     // between PointerDown and PointerUp
  bool slicerHeldOff_ = false;  // a press the controller did not take is held
};

}  // namespace flushline
