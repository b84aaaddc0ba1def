#pragma once
// GameUI: the in-game screen. Showing it starts one attempt of a level: it loads the level
// object of the current mode and stored level number under the playfield, hands it to the mode
// controller and shows the level number. Its buttons restart, show the hint lines, skip and go
// back; the mode controller ends the attempt with GameOver, which one frame later clears the
// controller, destroys the level object and opens the result screen.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/screens/ui_base.h"

namespace fl {
class Image;
class SkeletonComponent;
}  // namespace fl

namespace flushline {

class GameUI : public UIBase {
  FL_COMPONENT(GameUI)
  /// The in-game screen enabled last (level gadgets reach the screen through it).
  static fl::Ref<GameUI> gameUI;

  fl::Ref<fl::Node> levObj;
  fl::Ref<fl::Node> gameSpace;  // levels go under its child "level"
  fl::Ref<fl::Node> curLevNumShiObj, curLevNumGeObj;
  fl::Ref<fl::Node> pveTeachHandAniObj;
  fl::Ref<fl::Node> pvpTeachHandAniObj;
  fl::Ref<fl::Node> cutObj, cutGeObj;
  fl::Ref<fl::Node> countDownObj, countDownGeObj;
  fl::Ref<fl::Image> countDownImg;
  fl::Ref<fl::Node> teachLines;
  bool isShowLine = false;
  fl::Ref<fl::SkeletonComponent> fightSkeletonAnimation;
  std::vector<fl::Ref<fl::SkeletonComponent>> caiDaiSkeletonAnimations;
  int curLev = 0;
  std::vector<fl::Ref<fl::Node>> languageImgObjs;
  bool mouseIsMove = false;
  bool mouseIsPlayingSound = false;
  float time = 0;
  fl::Vec3 lastMousePos;
  int originLev = 1;

  /// The attempt has ended; takes effect one frame later.
  void GameOver(bool isWin);
  /// The design number of the current level object, read afresh from its "originLev" child
  /// (1 when there is no level or no readable number).
  int GetOriginLev() const;
  /// The design number a level object carries, or `fallback` (with an error line).
  static int ReadOriginLev(const fl::Node* level, int fallback);

  void BtnRePlay();
  void BtnTip();
  void BtnSkip();
  void BtnBack();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  /// Where the draw-path hand of level 1 points `seconds` into its loop, in its parent's canvas
  /// space: it rests on the first point of the level's first hint line, traces the line and
  /// rests on its last point (null when there is no hint line or no camera).
  std::optional<fl::Vec2> TeachHandPointAt(float seconds) const;

  /// Samples whether the pointer moved, every 0.01 s.
  void update() override;
  void load(const fl::Fields& fields) override;

 private:
  void ShowAd();
  void initGame();
  /// Loads the level of the current mode under the playfield; returns its character count.
  int loadLev();
  void destroyLevel();
  /// Whether the attempt being played now is still on (its level object still played here):
  /// a hint or a skip rewarded later applies only to the attempt that asked for it.
  std::function<bool()> attemptStillOn();
  /// The current mode's control clears its game, then the level object goes.
  void clearLevel();
  fl::Routine gameOverNextFrame(bool isWin);
  /// Starts the draw-path hand tracing the first hint line (level 1), in a loop.
  void startTeachHand();
  void stopTeachHand();
  std::vector<fl::Vec2> teachHandPath_;  // the hint line in the hand's parent space
};

}  // namespace flushline
