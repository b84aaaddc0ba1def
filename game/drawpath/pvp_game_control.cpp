/*
 * Runs the life of one draw-path attempt around the drawing itself: reset, set-up, end animations
 * and clean-up. initGame first rewires the end animations, then empties the state of the last
 * attempt, collects and dresses the characters and toilets, and finally starts the level's
 * opening. The lists and counters it resets are filled again by the drawing code as paths are
 * kept. When an end animation completes, its handler reports the win or loss to the game UI.
 * Leaving the level or disabling the component goes through endAttempt, which stops whatever is
 * still running.
 */
#include "game/drawpath/pvp_game_control.h"

#include "engine/anim/skeleton_component.h"
#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/screens/game_ui.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"

namespace flushline {

namespace {
// The text between the second and third underscore: "x_y_z_w" gives "z", and so does "x_y_z",
// because substr stops at the end of the string. Fewer than two underscores give an empty string.
std::string thirdPart(const std::string& name) {
  size_t a = name.find('_');
  if (a == std::string::npos) return {};
  size_t b = name.find('_', a + 1);
  if (b == std::string::npos) return {};
  return name.substr(b + 1, name.find('_', b + 1) - b - 1);
}
}  // namespace

void PvPGameControl::load(const fl::Fields& f) {
  GameControl::load(f);
  f.getComponents("lineRenderers", lineRenderers);
  lineColor = f.getColor("lineColor", lineColor);
  f.getComponent("fightSkeletonAnimation", fightSkeletonAnimation);
  f.getComponents("caiDaiSkeletonAnimations", caiDaiSkeletonAnimations);
  f.getComponent("xiaoShiSkeletonAnimation", xiaoShiSkeletonAnimation);
  ControlPlayerArrived = f.getBool("ControlPlayerArrived", false);
}

fl::Node* PvPGameControl::levelObject() const {
  return gameUI->levObj.get();
}

int PvPGameControl::originLev() const {
  return gameUI->GetOriginLev();
}

// The count is the number of paths that must be kept before the walk starts; PointerUp compares
// finishCharacterCount with it. gameUI and gameManager must be set before this call.
void PvPGameControl::initGame(int count) {
  initGameEvent();
  canDraw = false;
  finishCharacterCount = 0;
  for (auto& l : lineRenderers)
    if (l) l->setPositionCount(0);
  curLineRender = lineRenderers.empty() ? fl::Ref<fl::LineRenderer>() : lineRenderers[0];
  // DrawLine skips points already in this list, so leftovers from the last level would leave gaps
  // in new paths.
  pointList.clear();
  characters.clear();
  foundToilets.clear();
  foundToiletCharacters.clear();
  foundToiletLines.clear();
  useMaTongCharas.clear();
  playerMoveNodeTimeList.clear();
  maTongs.clear();
  characterCount = count;
  finishAniCount = 0;
  curCharactertSex.clear();
  curTargetToiletSort.clear();
  DataManager* data = gameManager->dataManager.get();
  bool pvp = gameManager->isPvp();
  curLev = data ? (pvp ? data->CurPvPLev() : data->CurPvELev()) : 0;
  canOperation = true;
  gameHasEnd = false;
  charaMoveNodeTime = charaMoveNodeTimeMax;

  fl::Node* level = levelObject();
  fl::Node* players = level ? level->find("players") : nullptr;
  if (!players) fl::log::error("Draw-path level has no \"players\".");
  if (players) {
    // The children are copied to a plain list first, so the set-up calls cannot disturb the loop
    // if they change the child list.
    std::vector<fl::Node*> kids;
    for (auto& c : players->children()) kids.push_back(c.get());
    for (fl::Node* chara : kids) {
      // Any name whose third part is not the man's word gets the woman's skin. Without player data
      // both get skin 1.
      int skin = data ? (thirdPart(chara->name()) == Const::sexMan ? data->UseSkinMan()
                                                                   : data->UseSkinWoman())
                      : 1;
      characters.push_back(chara);
      // The large box makes a character easy to press while paths are drawn. PointerUp swaps it
      // for Normal when the walk begins.
      SetCharacterObj(chara, false, 1, BigOrNormal::Big, chara->localScale());
      gameUI->SetCharacterSkin(chara, skin);
    }
  }
  fl::Node* toilets = level ? level->find("toilets") : nullptr;
  if (!toilets) fl::log::error("Draw-path level has no \"toilets\".");
  if (toilets && data)
    for (auto& t : toilets->children()) {
      if (t->name() != "manToilet_2" && t->name() != "womanToilet_2") continue;
      // A chosen toilet of 3 asks for "toilet3". The sprite is replaced only if it loads;
      // otherwise the level's own picture stays.
      std::string sprite = "toilet" + std::to_string(data->UsePveToilet());
      if (auto* r = t->getComponent<fl::SpriteRenderer>())
        if (gameManager->assetsBundleManager &&
            gameManager->assetsBundleManager->Load_Sprite(sprite))
          r->setSprite(sprite);
    }
  // Comes last, when the characters are collected and the counters reset.
  PlayLevStartAni();
}

void PvPGameControl::initGameEvent() {
  // The fight animation keeps its state from level to level: its handler is replaced, never
  // added twice, so each level end calls GameOver once.
  if (fightSkeletonAnimation) {
    fl::Node* n = fightSkeletonAnimation->node();
    n->setActive(true);
    n->setActive(false);
    if (fightHandler_) fightSkeletonAnimation->removeCompletionHandler(fightHandler_);
    fl::Ref<PvPGameControl> self(this);
    fightHandler_ = fightSkeletonAnimation->addCompletionHandler([self](const auto&) {
      if (!self) return;
      // The fight is hidden before the loss is reported, so it does not linger behind whatever
      // GameOver brings up.
      if (self->fightSkeletonAnimation) self->fightSkeletonAnimation->node()->setActive(false);
      self->gameUI->GameOver(false);
    });
  }
  // This has to precede the addCompletionHandler call below, which would otherwise lose its new
  // handler too.
  for (auto& s : caiDaiSkeletonAnimations)
    if (s) s->initialize(true);  // drops the handlers of the last level
  if (!caiDaiSkeletonAnimations.empty() && caiDaiSkeletonAnimations[0]) {
    fl::SkeletonComponent* first = caiDaiSkeletonAnimations[0].get();
    first->node()->setActive(true);
    first->node()->setActive(false);
    fl::Ref<PvPGameControl> self(this);
    // Only the first of these animations carries a handler, so several playing together still
    // report a single win.
    first->addCompletionHandler([self](const auto&) {
      if (!self) return;
      self->gameUI->GameOver(true);
      for (auto& s : self->caiDaiSkeletonAnimations)
        if (s) s->node()->setActive(false);
    });
  }
}

// Unlike onDisable, this also wipes the drawn lines and the sampled points.
void PvPGameControl::clearGame() {
  for (auto& l : lineRenderers)
    if (l) l->setPositionCount(0);
  pointList.clear();
  endAttempt();
}

void PvPGameControl::onDisable() {
  // Keeps update from taking input until initGame allows it again.
  canOperation = false;
  endAttempt();
}

void PvPGameControl::endAttempt() {
  // The delayed win or loss, the walks and the end animations belong to the attempt that
  // started them: left running, they would end the next attempt (or the other mode's level).
  cancelAllInvokes();
  stopAllRoutines();
  fl::SkeletonComponent* effects[] = {fightSkeletonAnimation.get(), xiaoShiSkeletonAnimation.get()};
  for (fl::SkeletonComponent* s : effects)
    if (s) s->node()->setActive(false);
  for (auto& s : caiDaiSkeletonAnimations)
    if (s) s->node()->setActive(false);
}

// A null node or one without a Character counts as not hit.
bool PvPGameControl::CharacterIsTouDie(fl::Node* character) {
  auto* c = character ? character->getComponent<Character>() : nullptr;
  return c && c->isTouchDie;
}

bool PvPGameControl::CharacterIsTouPlayer(fl::Node* character) {
  auto* c = character ? character->getComponent<Character>() : nullptr;
  return c && c->isTouchPlayer;
}

void PvPGameControl::describe(fl::DumpInfo& info) const {
  info.extra["canOperation"] = canOperation ? "True" : "False";
  info.extra["gameHasEnd"] = gameHasEnd ? "True" : "False";
  info.extra["finishCharacterCount"] = std::to_string(finishCharacterCount);
}

}  // namespace flushline
