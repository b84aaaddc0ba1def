/*
 * Judges what a character touches and turns it into result flags and changes to the level. The
 * collision and trigger callbacks both lead to OnContact, which picks one rule set by the current
 * game mode. The rules leave their verdict in isWin, isFail, isTouchDie and isTouchPlayer, while
 * update moves the character only as long as canRun holds. awake has to find the game manager
 * first, because contacts are ignored without it.
 */
#include "game/drawpath/character.h"

#include <cmath>
#include <optional>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/physics/body_2d.h"
#include "engine/time/random.h"
#include "game/cut/cut_level_table.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_ui.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/tool.h"

namespace flushline {

void Character::load(const fl::Fields&) {}

void Character::awake() {
  isTouchDie = isTouchPlayer = isWin = isFail = canRun = false;
  if (fl::Node* root = fl::Node::findActive(Const::Root))
    gameManager = root->getComponent<GameManager>();
}

void Character::update() {
  if (!canRun || GameControl::TimeStandsStill()) return;
  fl::Vec3 p = node()->position();
  p.x += 0.1f;
  node()->setPosition(p);
}

void Character::OnContact(fl::Node* other) {
  if (!other || !gameManager) return;
  if (gameManager->curGameMode == GameMode::pve) {
    OnCutContact(other, GameUI::gameUI ? GameUI::gameUI->GetOriginLev() : 0);
    return;
  }
  OnDrawPathContact(other);
}

// The toilet is tested before the tilt, so a character that reaches it leaning over still wins.
// The absolute value counts a lean to either side: a z of -75 fails, one of 59 does not. The key
// and spring rules below run whatever the verdict was.
void Character::OnCutContact(fl::Node* other, int originLev) {
  if (!other) return;
  if (other->tag() == Const::PveToilet) {
    canRun = false;
    isWin = true;
  } else if (std::fabs(Tool::GetInspectorRotaAngle(node()).z) >= charaLoseAngleZ) {
    isFail = true;
    canRun = false;
  }
  if (HasKeyRule(originLev) && other->name() == "key") {
    other->setActive(false);
    // The bar is looked up under the key's parent, so the two must share it. The key is hidden
    // even when no bar is found.
    fl::Node* bar = other->parent() ? other->parent()->find("bangZi") : nullptr;
    if (bar)
      bar->setActive(false);
    else
      fl::log::error("Key " + other->path() + " has no sibling bangZi.");
  }
  std::optional<float> force = SpringForceFor(originLev, other->name());
  if (force && other->name().find("tanHuang") != std::string::npos) {
    fl::Node* jumpPos = other->find("jumpPos");
    if (!jumpPos) {
      fl::log::error("Spring " + other->path() + " has no child jumpPos.");
      return;
    }
    // The move to jumpPos comes before the push, so the throw starts from the same point wherever
    // the spring was touched.
    node()->setPosition(jumpPos->position());
    if (auto* body = getComponent<fl::Body2D>()) body->addForce({0, *force}, fl::ForceMode::Force);
  }
}

void Character::OnDrawPathContact(fl::Node* other) {
  // PvPGameControl::PointerUp sets this once the last path is kept, so contacts made while paths
  // are drawn have no effect.
  if (!canCheckDie) return;
  const std::string& tag = other->tag();
  if (tag == Const::DrawStartPoint || tag == Const::zhangAi) {
    isTouchDie = true;
    if (tag == Const::DrawStartPoint) isTouchPlayer = true;
    gameManager->PlaySound("beHit" + std::to_string(fl::random::range(1, 4)), false);
    node()->setActive(false);
  } else if (tag == "switch") {
    std::vector<std::string> parts = SplitName(other->name());
    fl::Node* grand = other->parent() ? other->parent()->parent() : nullptr;
    // The second part of the switch's name picks the door: parts "switch" and "2" lead to
    // zhangAis/Doors/door_2 under the switch's grandparent.
    fl::Node* door =
        parts.size() > 1 && grand ? grand->find("zhangAis/Doors/door_" + parts[1]) : nullptr;
    if (door)
      door->setActive(false);
    else
      fl::log::error("Switch " + other->name() + " opens no door.");
  } else if (tag == "EnemyAreaCollider") {
    if (gameManager->pvpGameControl) gameManager->pvpGameControl->PlayMonestAni(other->name());
    other->setActive(false);
  }
}

void Character::describe(fl::DumpInfo& info) const {
  info.extra["isTouchDie"] = isTouchDie ? "True" : "False";
  info.extra["isTouchPlayer"] = isTouchPlayer ? "True" : "False";
  info.extra["isWin"] = isWin ? "True" : "False";
  info.extra["isFail"] = isFail ? "True" : "False";
}

}  // namespace flushline
