/*
 * Runs a cut level from set-up to result. initGame finds the level's nodes and resets the
 * counters, and the first update that gets past its checks attaches the slicer. A press then
 * either drags the wheel or uses up a cut on release. With no cuts left, FinishCut schedules the
 * walk, CountDown lowers remainTime, and CheckEndStage watches for win, fall or time out. The
 * flags canUpdate, canStartCheck and isCheckEndStage gate these phases.
 */
#include "game/cut/pve_game_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/dump_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/slicer_controller.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/cut/cut_level_table.h"
#include "game/cut/cut_sprite.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/screens/game_ui.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/tool_tweens.h"

namespace flushline {

namespace {
constexpr const char* kCutObjects = "GameObjects/stones/cutObjects";

void setActive(const fl::Ref<fl::Node>& n, bool active) {
  if (n) n->setActive(active);
}
}  // namespace

fl::Node* PvEGameControl::levelObject() const {
  return gameUI->levObj.get();
}

int PvEGameControl::originLev() const {
  return gameUI->GetOriginLev();
}

void PvEGameControl::initGame() {
  DataManager* data = gameManager->dataManager.get();
  curLev = data ? data->CurPvELev() : 0;
  fl::Node* level = levelObject();
  if (!level) {
    fl::log::error("Cut level set-up without a level object.");
    return;
  }
  fl::Node* players = level->find("players");
  fl::Node* toilets = level->find("toilets");
  player = players ? players->child(0) : nullptr;
  toilet = toilets ? toilets->child(0) : nullptr;
  if (!player) fl::log::error("Cut level " + level->name() + " has no character under players.");
  if (!toilet) fl::log::error("Cut level " + level->name() + " has no toilet under toilets.");
  if (toilet && data && gameManager) {
    std::string sprite = "toilet" + std::to_string(data->UsePveToilet());
    if (auto* r = toilet->getComponent<fl::SpriteRenderer>())
      if (gameManager->assetsBundleManager && gameManager->assetsBundleManager->Load_Sprite(sprite))
        r->setSprite(sprite);
  }
  character = player ? player->getComponent<Character>() : nullptr;
  if (player && !character)
    fl::log::error("Cut-level character " + player->name() + " has no Character.");
  SetCharacterObj(player.get(), true, 0.8f, BigOrNormal::Null, {0, 0, 0});
  if (player && data) gameUI->SetCharacterSkin(player.get(), data->UseSkinMan());

  // The level's tag sets the number of cuts; a level with neither tag gets 1.
  cutSumTime = level->tag() == "twoCuts" ? 2 : level->tag() == "thresCuts" ? 3 : 1;
  remainCutTime = cutSumTime;
  isCheckEndStage = isEquiring = isDraging = playerCanRun = false;
  canOperation = true;
  dragObj = nullptr;
  remainTime = remainTimeMax;
  countDown_.reset();

  SetGadgetAni();
  SetDragObj();

  cutObjsPar = level->find(kCutObjects);
  if (!cutObjsPar) fl::log::error("Cut level " + level->name() + " has no " + kCutObjects + ".");
  canUpdate = true;

  // While this box is off, pressIsOnThisPlayfield refuses presses, so readPointer takes none for
  // the first 0.3 s. The cancel drops a timer left from an earlier set-up, which would switch the
  // box on too soon.
  if (auto* box = getComponent<fl::BoxCollider2D>()) box->setEnabled(false);
  cancelInvoke("ReacticveBoxCollider");
  invoke("ReacticveBoxCollider", 0.3f, [this] { ReacticveBoxCollider(); });

  SetCharaRigibody();
}

void PvEGameControl::ReacticveBoxCollider() {
  if (auto* box = getComponent<fl::BoxCollider2D>()) box->setEnabled(true);
}

void PvEGameControl::SetCharaRigibody() {
  if (!player || !FreezesCharacterRotation(originLev())) return;
  if (auto* body = player->getComponent<fl::Body2D>())
    body->setConstraints(body->constraints() | fl::Constraints::FreezeRotation);
}

void PvEGameControl::update() {
  if (gameManager->curGameMode != GameMode::pve) return;
  if (TimeStandsStill()) return;
  // Comes before the canUpdate and ad checks so that a release is still seen while they hold the
  // level back; otherwise pressTaken_ would stay set.
  readPointer();
  if (!canUpdate || IsHasIntersititialAd()) return;
  openStartCheck();
  if (isDraging) PointerMoving();
  Checking();
  if (isCheckEndStage) CheckEndStage();
}

// Does its work once until onDisable clears hasInitGameComplete, because each InitCut call adds
// another slicer controller. Setting canStartCheck here is what lets PointerUp count cuts.
void PvEGameControl::openStartCheck() {
  if (hasInitGameComplete) return;
  canStartCheck = true;
  hasInitGameComplete = true;
  CutSprite* cut = cutObjsPar ? cutObjsPar->getComponent<CutSprite>() : nullptr;
  if (cut)
    cut->InitCut();
  else
    fl::log::error("Cut level has no CutSprite on " + std::string(kCutObjects) + ".");
  if (player) player->setLocalEulerAngles({0, 0, 0});
}

bool PvEGameControl::IsHasIntersititialAd() const {
  fl::Node* canvas = gameManager->adCanvas.get();
  if (!canvas) return false;
  for (auto& c : canvas->children())
    if (c->name().find("Intersititial") != std::string::npos) return true;
  return false;
}

void PvEGameControl::readPointer() {
  // The slicer controller sits on a node of the level under this one and updates after this
  // component in the frame: it sees a press only when the press is one this controller took.
  const fl::PointerState& p = fl::World::current().pointer();
  if (p.pressedThisFrame && !pressTaken_) {
    if (pressIsOnThisPlayfield()) {
      PointerDown();
    } else {
      slicerHeldOff_ = true;
      setSlicerEnabled(false);
    }
  }
  if (!p.releasedThisFrame) return;
  // Ends the hold-off of a press outside the playfield. Unless PointerDown was also called for
  // that press, pressTaken_ is false, so the PointerUp below returns at once and no cut is spent.
  if (slicerHeldOff_) {
    slicerHeldOff_ = false;
    if (!isCheckEndStage) setSlicerEnabled(true);
  }
  PointerUp();
}

bool PvEGameControl::pressIsOnThisPlayfield() const {
  if (!PressIsOnPlayfield()) return false;
  auto* box = getComponent<fl::BoxCollider2D>();
  fl::PhysicsWorld* physics = fl::PhysicsWorld::current();
  fl::Camera* camera = fl::Camera::main();
  if (!box || !box->enabled() || !physics || !camera) return false;
  fl::Vec2 at = camera->screenToWorld(fl::World::current().pointer().screenPosition).xy();
  // Goes through all colliders at the point, since a level object may overlap the playfield's box
  // there.
  for (fl::Collider2D* c : physics->overlapPointAll(at))
    if (c == box) return true;
  return false;
}

// Serves both routes, readPointer and MouseDownControl; the first to arrive sets pressTaken_. The
// slicer goes off only over a node tagged DragObj, so a press elsewhere remains a swipe.
void PvEGameControl::PointerDown() {
  if (pressTaken_) return;
  pressTaken_ = true;
  setActive(gameUI->pveTeachHandAniObj, false);
  if (originLev() == 16)
    if (fl::Node* level = levelObject())
      if (fl::Node* hint = level->find("GameObjects/zhangAis/teachHuaLun")) hint->setActive(false);
  fl::Node* hit = RayCheckTouch();
  if (!hit || hit->tag() != Const::DragObj) return;
  setSlicerEnabled(false);
  isDraging = true;
  fl::Vec2 p = fl::World::current().pointer().screenPosition;
  startClickPos = {p.x, p.y, 0};
  // PointerMoving adds the whole pointer travel to this start position, so clamping in one frame
  // does not shift the next.
  if (dragObj) dragObjStartPos = dragObj->position();
}

void PvEGameControl::PointerMoving() {
  if (!dragObj) return;
  float pointerX = fl::World::current().pointer().screenPosition.x;
  // A pointer travel of 30 moves the wheel 1 world unit: from x 2, a pointer going from 300 to 390
  // gives 5. In level 25 a result of 9 is then clamped to 7.8.
  float x = dragObjStartPos.x + (pointerX - startClickPos.x) / 30;
  if (std::optional<DragLimits> limits = DragLimitsFor(originLev()))
    x = std::clamp(x, limits->minX, limits->maxX);
  dragObj->setPosition({x, dragObjStartPos.y, dragObjStartPos.z});
}

void PvEGameControl::PointerUp() {
  if (!pressTaken_) return;
  pressTaken_ = false;
  // Kept because isDraging is cleared next and a drag costs no cut: with 2 cuts left a drag leaves
  // 2, while any other release leaves 1, whether or not something was sliced.
  bool wasDragging = isDraging;
  isDraging = false;
  // Without this test a release after FinishCut would switch the slicer on again.
  if (!isCheckEndStage) setSlicerEnabled(true);
  if (!canStartCheck) return;
  if (!wasDragging) {
    remainCutTime -= 1;
    unlockAllCutObj();
  }
  gameUI->SetNumImg(nullptr, gameUI->cutGeObj.get(), remainCutTime);
  if (remainCutTime <= 0) FinishCut();
}

void PvEGameControl::unlockAllCutObj() {
  fl::Node* level = levelObject();
  fl::Node* objects = level ? level->find(kCutObjects) : nullptr;
  if (!objects) return;
  for (auto& c : objects->children())
    if (auto* body = c->getComponent<fl::Body2D>()) body->setBodyType(fl::BodyType::Dynamic);
}

void PvEGameControl::Checking() {
  // A single child is treated as not yet cut and keeps its gravity scale. From two on, each
  // non-static child with a body is set to 1 every frame, which covers pieces added later.
  if (!cutObjsPar || cutObjsPar->childCount() < 2) return;
  for (auto& c : cutObjsPar->children())
    if (auto* body = c->getComponent<fl::Body2D>())
      if (body->bodyType() != fl::BodyType::Static) body->setGravityScale(1);
}

void PvEGameControl::FinishCut() {
  fl::log::info("pve_OnMouseUp_10");
  if (player) player->setLocalEulerAngles({0, 0, 0});
  canStartCheck = false;
  gameManager->PlaySound("cut", false);
  canOperation = false;
  setActive(gameUI->cutObj, false);
  invoke("SlicerEnableFalse", 0.7f, [this] { SlicerEnableFalse(); });
  invoke("CharaCanRun", WalkDelayFor(originLev()), [this] { CharaCanRun(); });
  isCheckEndStage = true;
}

void PvEGameControl::SlicerEnableFalse() {
  if (cutObjsPar) setSlicerEnabled(false);
}

void PvEGameControl::setSlicerEnabled(bool enabled) {
  if (slicerController) slicerController->setEnabled(enabled);
}

void PvEGameControl::CharaCanRun() {
  if (character) character->canRun = true;
  gameManager->PlaySound("Walk1", true);
  setActive(gameUI->countDownObj, true);
  gameUI->SetNumImg(nullptr, gameUI->countDownGeObj.get(), remainTime);
  if (fl::Image* fill = gameUI->countDownImg.get()) {
    fill->setFillAmount(1);
    // The callbacks run on later frames, so they hold a Ref and test it in case the image is gone
    // by then.
    fl::Ref<fl::Image> ref(fill);
    fl::Tween tw = fl::Tween::to([ref] { return ref ? ref->fillAmount() : 0.0f; },
                                 [ref](float v) {
                                   if (ref) ref->setFillAmount(v);
                                 },
                                 0, float(remainTimeMax))
                       .setEase(fl::Ease::Linear)
                       .setTarget(fill->node());
    ToolTweens::CheckTween(tw, fill->node());
  }
  countDown_ = startRoutine(CountDown());
  if (HasKeyRule(originLev()))
    if (fl::Node* level = levelObject()) {
      fl::Node* key = level->find("GameObjects/zhangAis/key");
      auto* box = key ? key->getComponent<fl::BoxCollider2D>() : nullptr;
      if (box)
        box->setEnabled(true);
      else
        fl::log::error("Cut level has no box collider on GameObjects/zhangAis/key.");
    }
}

// Takes 1 from remainTime each second, remainTimeMax times, so it ends at 0 after initGame has set
// it to remainTimeMax. It ends nothing itself: CheckEndStage acts on the 0.
fl::Routine PvEGameControl::CountDown() {
  for (int i = 1; i <= remainTimeMax; ++i) {
    co_await fl::wait(1);
    remainTime -= 1;
    gameUI->SetNumImg(nullptr, gameUI->countDownGeObj.get(), remainTime);
  }
}

// Runs each frame from FinishCut until there is a result. A win is tested before a fall, and both
// before the clock, so a win in the frame where time runs out still counts. Each ending clears
// isCheckEndStage; otherwise the next frame would end the level again.
void PvEGameControl::CheckEndStage() {
  LockPlayerRotate();
  bool won = character && character->isWin;
  bool fell = character && character->isFail;
  if (!won && !fell) {
    if (remainTime > 0) return;
    gameManager->StopSound();
    setActive(gameUI->countDownObj, false);
    gameUI->GameOver(false);
    isCheckEndStage = false;
    return;
  }
  gameManager->StopSound();
  // Stopped before the handle is dropped, since the handle is what stops it; a running countdown
  // would go on lowering the number behind the result.
  if (countDown_) stopRoutine(*countDown_);
  countDown_.reset();
  setActive(gameUI->countDownObj, false);
  isCheckEndStage = false;
  // An end during the walk delay ends the level before the walk: the walk never starts.
  cancelInvoke("CharaCanRun");
  if (!won) {
    gameUI->GameOver(false);
    return;
  }
  setActive(player, false);
  DataManager* data = gameManager->dataManager.get();
  if (toilet) {
    if (auto* r = toilet->getComponent<fl::SpriteRenderer>())
      r->setSprite("expression" + std::to_string(data ? data->UseSkinMan() : 0));
    toilet->setLocalScale({2.4f, 2.4f, 1});
  }
  gameManager->PlaySound("Win", false);
  invoke("DelayPveWin", 1, [this] { DelayPveWin(); });
}

// Keeps the tilt within 30 degrees of upright. Angles up to 180 are capped at 30 and larger ones
// raised to at least 330: 45 becomes 30, 300 becomes 330, and 350 stays.
float PvEGameControl::LockedTiltZ(float z) {
  z = std::fmod(std::fabs(z), 360.0f);
  return z <= 180 ? std::min(z, 30.0f) : std::max(z, 330.0f);
}

void PvEGameControl::LockPlayerRotate() {
  if (!player) return;
  fl::Vec3 r = player->localEulerAngles();
  r.z = LockedTiltZ(r.z);
  player->setLocalEulerAngles(r);
  playerRota = r;
}

void PvEGameControl::DelayPveWin() {
  gameUI->GameOver(character && character->isWin);
}

// Drops the controller of an earlier level; InitCut supplies the new one at the first tick.
void PvEGameControl::onEnable() {
  slicerController = nullptr;
}

void PvEGameControl::onDisable() {
  canUpdate = canStartCheck = hasInitGameComplete = false;
  // A press cut short by disabling gets no release here; left set, pressTaken_ would make
  // PointerDown ignore the next press.
  pressTaken_ = slicerHeldOff_ = false;
  cancelInvoke("SlicerEnableFalse");
  cancelInvoke("CharaCanRun");
  // A win still waiting for its result screen when the level is left must not pay out later.
  cancelInvoke("DelayPveWin");
}

void PvEGameControl::describe(fl::DumpInfo& info) const {
  info.extra["remainCutTime"] = std::to_string(remainCutTime);
  info.extra["remainTime"] = std::to_string(remainTime);
  info.extra["isCheckEndStage"] = isCheckEndStage ? "True" : "False";
}

}  // namespace flushline
