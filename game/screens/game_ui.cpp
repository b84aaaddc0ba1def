/*
 * Runs one attempt of a level from loading to teardown. Enabling the screen first handles the
 * level report and the ads, then calls initGame, where loadLev puts the level object into levObj
 * and the controller of the current mode starts on it. levObj ties the rest together: the hint and
 * skip rewards are checked against it, and the teardown paths destroy it after a controller has
 * cleared its game. Replay and skip start the next attempt by hiding and showing this same screen,
 * so they pass through onEnable again. The level 1 drawing hand runs apart from this, as a looping
 * tween over points computed once.
 */
#include "game/screens/game_ui.h"

#include <algorithm>

#include "engine/anim/skeleton_component.h"
#include "engine/assets/resources.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/cut/pve_game_control.h"
#include "game/data/data_manager.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/plat_utils.h"
#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace flushline {

fl::Ref<GameUI> GameUI::gameUI;

namespace {
// The draw-path hand's loop: a rest on the first hint point, the trace, a rest on the last.
constexpr float kHandRest = 0.5f;
// One loop lasts 0.5 + 2 + 0.5 = 3 seconds whatever the length of the hint line, so a longer line
// is traced faster.
constexpr float kHandTrace = 2.0f;

// The mini-game's custom ads of this screen: 3 and 4, and 5 as well for maroonKite.
std::vector<int> inGameAdLocations(const GameManager* gm) {
  // A null manager falls through to the three-location list. ShowAd and onDisable both take their
  // list from here, which keeps showing and hiding in step.
  if (gm && gm->trueGame == TrueGame::dashHall) return {3, 4};
  return {3, 4, 5};
}
}  // namespace

void GameUI::load(const fl::Fields& f) {
  f.getNode("gameSpace", gameSpace);
  f.getNode("curLevNumShiObj", curLevNumShiObj);
  f.getNode("curLevNumGeObj", curLevNumGeObj);
  f.getNode("pveTeachHandAniObj", pveTeachHandAniObj);
  f.getNode("pvpTeachHandAniObj", pvpTeachHandAniObj);
  f.getNode("cutObj", cutObj);
  f.getNode("cutGeObj", cutGeObj);
  f.getNode("countDownObj", countDownObj);
  f.getNode("countDownGeObj", countDownGeObj);
  f.getComponent("countDownImg", countDownImg);
  f.getComponent("fightSkeletonAnimation", fightSkeletonAnimation);
  f.getComponents("caiDaiSkeletonAnimations", caiDaiSkeletonAnimations);
  f.getNodes("languageImgObjs", languageImgObjs);
}

void GameUI::awake() {
  UIBase::awake();
  bindButton("BtnRePlay", [this] { BtnRePlay(); });
  bindButton("BtnTip", [this] { BtnTip(); });
  bindButton("BtnSkip", [this] { BtnSkip(); });
  bindButton("BtnBack", [this] { BtnBack(); });
  initLanguageImg(languageImgObjs, Const::gameUI);
}

// ShowAd runs before initGame, so it has to read the level number from dataManager; curLev still
// belongs to the previous attempt at that point.
void GameUI::onEnable() {
  ShowAd();
  initGame();
  gameManager->PlayBgm("bgmGame");
  gameUI = this;
}

// The hand's tween loops without end, so it is stopped here ahead of the ad checks, which may
// return early.
void GameUI::onDisable() {
  stopTeachHand();
  if (!GameManager::openAd || !PlatUtils::profile().screens.customAds) return;
  if (!kit::LmUtils::adManager) return;
  for (int location : inGameAdLocations(gameManager.get()))
    kit::LmUtils::adManager->hideCustomAd(location);
}

void GameUI::ShowAd() {
  if (!GameManager::openAd) return;
  const kit::ScreenAds& screens = PlatUtils::profile().screens;
  // This flag gates the banner and the custom ads below as well as the level report.
  if (!screens.reportsLevels) return;
  bool pvp = gameManager->isPvp();
  int level = 0;
  // PvE numbers are reported with PvELevelAddPosNum added, PvP numbers as stored; without a data
  // manager the report carries 0.
  if (dataManager)
    level = pvp ? dataManager->CurPvPLev() : dataManager->CurPvELev() + Const::PvELevelAddPosNum;
  kit::LmGameAnalytics::GameStart(level);
  if (!kit::LmUtils::adManager) return;
  kit::LmUtils::adManager->showBannerAd(pvp ? kit::LmAdLocation::Pause : kit::LmAdLocation::Game);
  if (!screens.customAds) return;
  for (int location : inGameAdLocations(gameManager.get())) {
    kit::LmAdParame record;
    record.location = location;
    kit::LmUtils::adManager->showCustomAd(record);
  }
}

// loadLev must come first: it yields the character count for the draw-path controller and sets
// teachLines, which startTeachHand reads. A level that failed to load gives a count of 0, and the
// set-up still goes on.
void GameUI::initGame() {
  mouseIsMove = false;
  mouseIsPlayingSound = false;
  time = 0;
  lastMousePos = {0, 0, 0};
  int characterCount = loadLev();
  bool pvp = gameManager->isPvp();
  if (pvp) {
    gameManager->pvpGameControl->initGame(characterCount);
    curLev = dataManager ? dataManager->CurPvPLev() : 1;
    if (cutObj) cutObj->setActive(false);
    if (pvpTeachHandAniObj) pvpTeachHandAniObj->setActive(curLev == 1);
    if (curLev == 1) startTeachHand();
  } else {
    PvEGameControl* cut = gameManager->pveGameControl.get();
    if (cut) cut->initGame();
    curLev = dataManager ? dataManager->CurPvELev() : 1;
    if (cutObj) cutObj->setActive(true);
    if (cut) SetNumImg(nullptr, cutGeObj.get(), cut->cutSumTime);
    if (pveTeachHandAniObj) pveTeachHandAniObj->setActive(curLev == 1);
  }
  if (countDownObj) countDownObj->setActive(false);
  SetNumImg(curLevNumShiObj.get(), curLevNumGeObj.get(), curLev);
  isShowLine = false;
}

int GameUI::loadLev() {
  bool pvp = gameManager->isPvp();
  int n = dataManager ? (pvp ? dataManager->CurPvPLev() : dataManager->CurPvELev()) : 1;
  fl::Node* level = nullptr;
  if (gameManager->isTestSkipLoadBundle) {
    std::string path =
        (pvp ? Const::pvpLevelResPathBefore : Const::pveLevelResPathBefore) + std::to_string(n);
    if (auto t = fl::Resources::loadTemplate(path))
      level = t->instantiate();
    else
      fl::log::error("No level resource " + path + ".");
  } else if (gameManager->assetsBundleManager) {
    level = pvp ? gameManager->assetsBundleManager->LoadPvpLevel(n)
                : gameManager->assetsBundleManager->LoadPveLevel(n);
  }
  // Assigned before the null check, so a failed load leaves levObj empty instead of naming the
  // level before it.
  levObj = level;
  if (!level) return 0;
  if (gameSpace) {
    fl::Node* slot = gameSpace->find("level");
    level->setParent(slot ? slot : gameSpace.get(), true);
  }
  teachLines = level->find("teachLines");
  // Hint lines start out visible on PvP levels up to 10 and PvE levels up to 5. From PvE level 6
  // on they stay hidden until BtnTip turns them on.
  if (teachLines) teachLines->setActive(pvp ? n <= 10 : n < 6);
  originLev = ReadOriginLev(level, 1);
  fl::Node* players = level->find("players");
  return players ? int(players->childCount()) : 0;
}

// The number is the name of the first child under originLev: a child called "16" gives 16. A null
// level returns the fallback silently, while a missing child or a name that is not a whole number
// also logs an error.
int GameUI::ReadOriginLev(const fl::Node* level, int fallback) {
  const fl::Node* holder = level ? level->find("originLev") : nullptr;
  const fl::Node* first = holder ? holder->child(0) : nullptr;
  if (!first) {
    if (level) fl::log::error("Level " + level->name() + " has no design number in originLev.");
    return fallback;
  }
  const std::string& s = first->name();
  std::optional<int> value = fl::parseWhole(s);
  if (!value) {
    fl::log::error("Level design number \"" + s + "\" is not a whole number.");
    return fallback;
  }
  return *value;
}

int GameUI::GetOriginLev() const {
  return ReadOriginLev(levObj.get(), 1);
}

// The timer is reset to 0, not reduced by 0.01, so there is at most one sample a frame: frames of
// 0.016 s each take one, frames of 0.004 s take one in three. mouseIsMove keeps its value in
// between.
void GameUI::update() {
  time += fl::World::current().clock().deltaTime;
  if (time < 0.01f) return;
  time = 0;
  fl::Vec2 p = fl::World::current().pointer().screenPosition;
  fl::Vec3 now{p.x, p.y, 0};
  mouseIsMove = now.x != lastMousePos.x || now.y != lastMousePos.y || now.z != lastMousePos.z;
  lastMousePos = now;
}

void GameUI::stopTeachHand() {
  if (pvpTeachHandAniObj)
    if (fl::TweenSystem* tweens = fl::TweenSystem::current())
      tweens->killAll(pvpTeachHandAniObj.get());
  teachHandPath_.clear();
}

// Needs the level loaded and teachLines set. Earlier tweens on the hand are killed first, so that
// two never move it at once.
void GameUI::startTeachHand() {
  stopTeachHand();
  fl::Node* hand = pvpTeachHandAniObj.get();
  fl::Node* first = teachLines ? teachLines->child(0) : nullptr;
  auto* line = first ? first->getComponent<fl::LineRenderer>() : nullptr;
  fl::Camera* camera = fl::Camera::main();
  fl::Canvas* canvas = hand ? fl::Canvas::of(*hand) : nullptr;
  if (!hand || !hand->parent() || !line || !camera || !canvas) {
    fl::log::error("The draw-path hand has no hint line to trace.");
    return;
  }
  // World points to screen pixels to the hand's parent space, once: the hand keeps tracing
  // after the level object is gone, until the next level or the screen is hidden.
  fl::Affine2 screenToParent = canvas->nodeToScreen(*hand->parent()).inverse();
  for (fl::Vec3 p : line->positions())
    teachHandPath_.push_back(screenToParent.apply(camera->worldToScreen(p)));
  if (teachHandPath_.empty()) return;
  fl::Ref<GameUI> self(this);
  fl::Ref<fl::Node> handRef(hand);
  float loop = 2 * kHandRest + kHandTrace;
  // The value runs from 0 to 3 in 3 seconds with linear easing, so t is the seconds into the loop;
  // another ease would distort the rests and the trace. setTarget(hand) is what lets stopTeachHand
  // find the tween through killAll.
  fl::Tween::number(0, loop, loop,
                    [self, handRef](float t) {
                      if (!self || !handRef) return;
                      if (auto p = self->TeachHandPointAt(t))
                        handRef->setLocalPosition({p->x, p->y, handRef->localPosition().z});
                    })
      .setTarget(hand)
      .setEase(fl::Ease::Linear)
      .setLoops(-1);
}

// Moves at constant speed over the whole length. With points (0,0), (3,0), (3,4) the total is 7;
// at 1.5 s the clamp gives 0.5, so along is 3.5. The first segment uses up 3, and the remaining
// 0.5 of 4 on the second gives (3, 0.5). Up to 0.5 s the clamp yields 0 and from 2.5 s on it
// yields 1, which makes the two rests.
std::optional<fl::Vec2> GameUI::TeachHandPointAt(float seconds) const {
  const std::vector<fl::Vec2>& path = teachHandPath_;
  if (path.empty()) return std::nullopt;
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
  float along = std::clamp((seconds - kHandRest) / kHandTrace, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    float d = (path[i] - path[i - 1]).length();
    // d > 0 skips repeated points, which would divide by zero. If rounding leaves a remainder
    // after the last segment, or all points coincide, the last point is returned below.
    if (along <= d && d > 0) return path[i - 1] + (path[i] - path[i - 1]) * (along / d);
    along -= d;
  }
  return path.back();
}

void GameUI::destroyLevel() {
  if (levObj) fl::Node::destroy(levObj.get());
}

// The controller clears its game while the level object still exists. It is picked by curGameMode,
// so callers must run this before the mode changes.
void GameUI::clearLevel() {
  if (gameManager) {
    GameControl* control = gameManager->curGameMode == GameMode::pvp
                               ? static_cast<GameControl*>(gameManager->pvpGameControl.get())
                               : gameManager->pveGameControl.get();
    if (control) control->clearGame();
  }
  destroyLevel();
}

// The screen is already enabled, so it has to be hidden before ShowUI can bring onEnable and a
// fresh level object. The stored level number is not touched here, so loadLev picks the same level
// again.
void GameUI::BtnRePlay() {
  gameManager->PlayBtnSound();
  gameManager->pvpGameControl->clearGame();
  destroyLevel();
  HideUI(Const::gameUI);
  HideScene(Const::gameScene);
  ShowScene(Const::gameScene);
  ShowUI(Const::gameUI);
}

// Captures the level object present at the button press. After a replay levObj is a different
// object, so the test turns false for a reward that arrives late, as it does once the screen is
// hidden.
std::function<bool()> GameUI::attemptStillOn() {
  fl::Ref<GameUI> self(this);
  fl::Ref<fl::Node> level = levObj;
  return [self, level] {
    return self && level && self->levObj == level && self->node()->activeInHierarchy();
  };
}

void GameUI::BtnTip() {
  gameManager->PlayBtnSound();
  fl::Ref<GameUI> self(this);
  showAdVedeio(
      [self] {
        if (!self) return;
        self->isShowLine = true;
        if (self->teachLines) self->teachLines->setActive(true);
        // The test uses the design number carried by the level object, not the stored level number
        // in curLev.
        if (self->gameManager->curGameMode == GameMode::pve && self->GetOriginLev() == 16 &&
            self->levObj)
          if (fl::Node* wheel = self->levObj->find("GameObjects/zhangAis/huaLun/lunZi"))
            wheel->setPosition({-11.52f, -3, 0});
      },
      attemptStillOn());
}

void GameUI::BtnSkip() {
  gameManager->PlayBtnSound();
  fl::Ref<GameUI> self(this);
  showAdVedeio(
      [self] {
        if (!self) return;
        GameManager* gm = self->gameManager.get();
        DataManager* data = self->dataManager.get();
        if (gm && gm->pvpGameControl) gm->pvpGameControl->clearGame();
        self->destroyLevel();
        self->HideUI(Const::gameUI);
        self->HideScene(Const::gameScene);
        // SkipLevel returns the mode to play next. It must be stored before ShowUI, because
        // onEnable loads the level by curGameMode.
        if (gm && data) gm->curGameMode = data->SkipLevel(gm->curGameMode, !gm->isHideDashHallMode);
        self->ShowScene(Const::gameScene);
        self->ShowUI(Const::gameUI);
      },
      attemptStillOn());
}

// The level is cleared while curGameMode still names the mode being played; startMode in the menu
// overwrites it.
void GameUI::BtnBack() {
  gameManager->PlayBtnSound();
  clearLevel();
  ShowUI(Const::mainUI);
  HideUI(Const::gameUI);
  ShowScene(Const::mainScene);
  HideScene(Const::gameScene);
}

// Deferring the work keeps the controller and the level object intact for the rest of the frame in
// which the end is reported.
void GameUI::GameOver(bool isWin) {
  startRoutine(gameOverNextFrame(isWin));
}

// Order matters: clearLevel must see the mode just played, and isWin must be set before ShowUI,
// because the result screen settles the level when it is shown.
fl::Routine GameUI::gameOverNextFrame(bool isWin) {
  co_await fl::wait(0);
  clearLevel();
  if (uiManager)
    if (auto* over = dynamic_cast<GameOverUI*>(uiManager->gameOverUI.get())) over->isWin = isWin;
  ShowUI(Const::gameOverUI);
  HideScene(Const::gameScene);
  HideUI(Const::gameUI);
}

}  // namespace flushline
