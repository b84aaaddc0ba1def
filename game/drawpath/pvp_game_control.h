#pragma once
// PvPGameControl: the draw-path mode. It sets up a level (characters dressed in the worn skins,
// toilet bowls in the worn toilet skin), takes the pointer itself to draw one path per character
// from the character to a free toilet that suits it, then walks every character along its path
// at once and decides the outcome: the first death noticed loses (fight or vanish animation),
// every walk ending cleanly wins (streamers). It also starts the moving cars, bees and monsters.
//
// Paths are line renderers of `lineRenderers`, filled in world units with z = 0; path k always
// goes into entry k, so the scene gives one entry more than the most characters in a level.
// Every tween and delayed step it starts is bound to the level object's nodes or to this
// component and ends with them.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/drawpath/game_control.h"

namespace fl {
class LineRenderer;
class SkeletonAnimation;
class SkeletonComponent;
}  // namespace fl

namespace flushline {

class PvPGameControl : public GameControl {
  FL_COMPONENT(PvPGameControl)
  std::vector<fl::Ref<fl::LineRenderer>> lineRenderers;  // scene
  fl::Ref<fl::LineRenderer> curLineRender;
  std::vector<fl::Vec2> pointList;
  bool canDraw = false;
  int characterCount = 0;
  int finishCharacterCount = 0;
  fl::Color lineColor{1, 1, 1, 1};  // scene
  fl::Ref<fl::Node> curCharacter;
  std::string curCharactertSex;  // "" stands for none
  std::string curTargetToiletSort;
  std::vector<fl::Ref<fl::Node>> characters;
  std::vector<fl::Ref<fl::Node>> foundToiletCharacters;
  std::vector<fl::Ref<fl::Node>> foundToilets;
  std::vector<fl::Ref<fl::LineRenderer>> foundToiletLines;
  int finishAniCount = 0;
  float charaMoveNodeTime = 0.25f;
  int curLev = 0;
  bool canOperation = false;
  bool gameHasEnd = false;
  fl::Ref<fl::SkeletonComponent> fightSkeletonAnimation;                 // scene
  std::vector<fl::Ref<fl::SkeletonComponent>> caiDaiSkeletonAnimations;  // scene
  fl::Ref<fl::SkeletonComponent> xiaoShiSkeletonAnimation;               // scene
  std::vector<fl::Ref<fl::Node>> useMaTongCharas;
  std::vector<fl::Ref<fl::Node>> maTongs;
  bool ControlPlayerArrived = false;  // scene
  std::vector<float> playerMoveNodeTimeList;

  static constexpr float charaMoveNodeTimeMax = 0.25f;
  static constexpr float charaMoveNodeTimeMiddle = 0.11f;
  static constexpr float charaMoveNodeTimeMin = 0.01f;

  // Set-up and reset. Leaving the attempt (clearGame, or the game scene hidden) ends
  // everything it left pending.
  void initGame(int characterCount) override;
  void clearGame() override;
  void onDisable() override;

  // Drawing, from the per-frame tick.
  void update() override;
  void PointerDown();
  void IsClickStartCharacter();
  void DrawLine();
  void PointerUp();
  /// A drag that started no path: its points, for the refusal at its release.
  void FollowStrayDrag();
  /// Leaves `points` (world units) fading out in `color` and plays the "Refuse" sound.
  void RefusePath(const std::vector<fl::Vec3>& points, fl::Color color);
  /// Whether a character of that sex word may use a toilet of that tag.
  static bool IsMatchToilet(const std::string& characterSex, const std::string& ToiletSort);
  /// The colour a path of that sex word is drawn in; `fallback` for any other word.
  static fl::Color LineColorFor(const std::string& sex, fl::Color fallback);

  // Walking and the outcome.
  void PlayFoundToiletAni();
  fl::Routine CharacterMove(int index);
  static bool CharacterIsTouDie(fl::Node* character);
  static bool CharacterIsTouPlayer(fl::Node* character);
  void GameEnd(bool isWin, bool isFight, fl::Vec3 endCharacterPos);
  void DelayPvpWin();
  void ToGameOverFail();
  void PlayMonestAni(const std::string& monsterName);
  void SetObstacleAni(const std::string& objName, fl::Vec3 endWorldPos, float duration,
                      int loopTimes);

  // Opening animations.
  void PlayLevStartAni();

  void load(const fl::Fields& fields) override;
  void describe(fl::DumpInfo& info) const override;

 private:
  void initGameEvent();
  /// Cancels what the attempt left pending: delayed calls, walks, end animations.
  void endAttempt();
  fl::Node* levelObject() const;
  int originLev() const;
  int fightHandler_ = 0;
  bool strayDragging_ = false;       // the press on the playfield started no path
  std::vector<fl::Vec3> strayDrag_;  // where that press has been dragged, world units
  std::vector<int> caiDaiHandlers_;
};

}  // namespace flushline
