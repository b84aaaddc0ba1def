// Walking and the outcome: every character walks its path point by point at once; a death is
// noticed by the dead character's own walk at its next step and the first one loses the level;
// the walk that ends last with nothing decided wins it. A character plays its walk cycle
// ("yidong", its legs kept up with its pace) while it walks and stands idle ("daiji") once its
// walk has ended.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/skeleton_component.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/data/data_manager.h"
#include "game/drawpath/level_moves.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/drawpath/walk_sweep.h"
#include "game/screens/game_ui.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/game_manager.h"

namespace flushline {

namespace {
/// World units below which two x positions count as the same for the facing.
constexpr float kSameX = 1e-4f;
/// Skeleton units a second the walk cycle's feet cover at its own speed (one 0.6 s stride
/// each way, legs of 1.5 units swinging 24 degrees).
constexpr float kWalkCycleSpeed = 4.0f;
/// How much faster or slower than its own speed the walk cycle may play to keep up.
constexpr float kSlowestCycle = 0.7f;
constexpr float kFastestCycle = 3.0f;

/// The walk cycle (`walking`) or the idle pose of a character, from its start. A character
/// without skeleton data (its bundle did not load, which was said then) has nothing to play.
void playWalk(fl::Node* character, bool walking) {
  auto* s = character ? character->getComponent<fl::SkeletonComponent>() : nullptr;
  if (!s || !s->skeletonData()) return;
  s->setTimeScale(1);
  s->setAnimation(0, walking ? "yidong" : "daiji", true);
}

/// Plays the walk cycle at the pace of one step of `distance` world units in `seconds`.
void keepUpWith(fl::Node* character, float distance, float seconds) {
  auto* s = character ? character->getComponent<fl::SkeletonComponent>() : nullptr;
  if (!s || !s->skeletonData() || seconds <= 0) return;
  float own = kWalkCycleSpeed * std::fabs(character->lossyScale().y) * s->scale();
  if (own <= 0) return;
  s->setTimeScale(std::clamp(distance / seconds / own, kSlowestCycle, kFastestCycle));
}
}  // namespace

void PvPGameControl::PlayFoundToiletAni() {
  for (int i = 0; i < int(foundToiletCharacters.size()); ++i) startRoutine(CharacterMove(i));
}

fl::Routine PvPGameControl::CharacterMove(int index) {
  fl::Ref<fl::Node> character = foundToiletCharacters[index];
  fl::Ref<fl::LineRenderer> line = foundToiletLines[index];
  float playerMoveNodeTime = index < int(playerMoveNodeTimeList.size())
                                 ? playerMoveNodeTimeList[index]
                                 : charaMoveNodeTimeMax;
  // Shared with the move tweens, which may outlive this routine by a frame.
  auto changeDirTime = std::make_shared<float>(30.0f);
  constexpr float changeDirTimeCount = 30;
  playWalk(character.get(), true);
  for (int j = 0; line && j < line->positionCount(); ++j) {
    fl::Vec3 p = line->getPosition(j);
    bool alive = character && !CharacterIsTouDie(character.get()) && character->activeSelf();
    if (alive || gameHasEnd) {
      if (character) {
        if (*changeDirTime >= changeDirTimeCount) {
          *changeDirTime = 0;
          // A point straight above or below faces right: the character's world x comes back
          // through its parents' transforms and may differ from the point's x in the last bits.
          bool right = p.x >= character->position().x - kSameX;
          character->setLocalScale(right ? fl::Vec3{1, 1, 1} : fl::Vec3{-1, 1, 1});
        }
      }
      float d = ControlPlayerArrived ? playerMoveNodeTime : charaMoveNodeTime;
      if (character) {
        keepUpWith(character.get(), (p.xy() - character->position().xy()).length(), d);
        fl::Ref<fl::Node> who = character;
        // Where the character stood at the last update: each frame's move is swept from there.
        auto last = std::make_shared<fl::Vec2>(character->position().xy());
        fl::Tween::move(character.get(), {p.x, p.y, 0}, d)
            .setEase(fl::Ease::Linear)
            .onUpdate([who, changeDirTime, last] {
              if (!who) return;
              *changeDirTime += 1;
              SweepWalkStep(who.get(), *last);
              *last = who->position().xy();
            });
      }
      co_await fl::wait(d);
      if (!ControlPlayerArrived) {
        charaMoveNodeTime -= 0.01f;
        if (charaMoveNodeTime < charaMoveNodeTimeMin) charaMoveNodeTime = charaMoveNodeTimeMin;
      }
    } else {
      gameHasEnd = true;
      gameManager->StopSound();
      GameEnd(false, CharacterIsTouPlayer(character.get()),
              character ? character->position() : fl::Vec3{});
      break;
    }
  }
  playWalk(character.get(), false);
  ++finishAniCount;
  if (finishAniCount == characterCount && !gameHasEnd) {
    gameManager->StopSound();
    gameHasEnd = true;
    for (auto& c : useMaTongCharas)
      if (c) c->setActive(false);
    DataManager* data = gameManager->dataManager.get();
    for (auto& bowl : maTongs) {
      if (!bowl || !data) continue;
      int skin = bowl->name() == "manToilet_2" ? data->UseSkinMan() : data->UseSkinWoman();
      std::string sprite = "expression" + std::to_string(skin);
      if (auto* r = bowl->getComponent<fl::SpriteRenderer>())
        if (gameManager->assetsBundleManager &&
            gameManager->assetsBundleManager->Load_Sprite(sprite))
          r->setSprite(sprite);
      if (fl::Node* mark = bowl->child(0)) mark->setActive(false);
    }
    gameManager->PlaySound("Win", false);
    invoke("DelayPvpWin", 1, [this] { DelayPvpWin(); });
  }
}

void PvPGameControl::GameEnd(bool isWin, bool isFight, fl::Vec3 endCharacterPos) {
  if (isWin) {
    for (int i = 0; i < characterCount && i < int(caiDaiSkeletonAnimations.size()) &&
                    i < int(foundToiletCharacters.size());
         ++i) {
      fl::SkeletonComponent* s = caiDaiSkeletonAnimations[i].get();
      if (!s) continue;
      if (foundToiletCharacters[i]) s->node()->setPosition(foundToiletCharacters[i]->position());
      s->node()->setActive(true);
    }
    return;
  }
  if (isFight) {
    if (!fightSkeletonAnimation) return;
    fightSkeletonAnimation->node()->setPosition(endCharacterPos);
    fightSkeletonAnimation->node()->setActive(true);
    return;
  }
  if (xiaoShiSkeletonAnimation) {
    fl::Node* n = xiaoShiSkeletonAnimation->node();
    n->setPosition(endCharacterPos);
    n->setActive(true);
    xiaoShiSkeletonAnimation->initialize(true);
    for (auto& child : n->children())
      if (auto* s = child->getComponent<fl::SkeletonComponent>()) s->initialize(true);
  }
  invoke("ToGameOverFail", 2, [this] { ToGameOverFail(); });
}

void PvPGameControl::DelayPvpWin() {
  GameEnd(true, false, {0, 0, 0});
}

void PvPGameControl::ToGameOverFail() {
  gameUI->GameOver(false);
}

void PvPGameControl::PlayMonestAni(const std::string& monsterName) {
  if (gameManager->curGameMode != GameMode::pvp) return;
  if (auto move = MonsterMoveFor(originLev(), monsterName))
    SetObstacleAni(monsterName, move->target, move->seconds, 1);
}

void PvPGameControl::SetObstacleAni(const std::string& objName, fl::Vec3 endWorldPos,
                                    float duration, int loopTimes) {
  fl::Node* level = levelObject();
  fl::Node* trans = level ? level->find("zhangAis/" + objName) : nullptr;
  if (!trans) {
    fl::log::error("Draw-path level has no moving obstacle zhangAis/" + objName + ".");
    return;
  }
  // The tween's target is the obstacle: it ends, unfinished, when the level object goes.
  fl::Tween tw =
      fl::Tween::move(trans, endWorldPos, duration).setLoops(loopTimes, fl::LoopType::Restart);
  if (auto* skeleton = trans->getComponent<fl::SkeletonComponent>()) {
    skeleton->setAnimation(0, "yidong", true);
    fl::Ref<fl::SkeletonComponent> s(skeleton);
    tw.onComplete([s] {
      if (s) s->setAnimation(0, "daiji", true);
    });
  }
}

}  // namespace flushline
