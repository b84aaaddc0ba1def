/*
 * Answers what lies under the pointer and prepares a character's body for the current mode.
 * RayCheckTouch converts the screen position to a world point and hands it to TouchAt, while the
 * two static checks tell a controller whether to take input at all. SetCharacterObj applies
 * gravity, scale, collider and constraints together, so a caller changes a character's state in
 * one call.
 */
#include "game/drawpath/game_control.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_input.h"
#include "game/screens/game_ui.h"
#include "game/shell/game_manager.h"

namespace flushline {

namespace {
constexpr const char* kGameSpace = "GameSpace";
constexpr const char* kBodyCollider = "bodyCollider";

struct Preset {
  fl::Vec2 offset, size;
};

// In pve the preset argument is ignored and one body-sized box is used. Otherwise Null falls
// through to a box of zero size.
Preset presetFor(GameMode mode, BigOrNormal preset) {
  if (mode == GameMode::pve) return {{0.237f, 2.7f}, {1.965f, 5}};
  switch (preset) {
    case BigOrNormal::Big:
      return {{0.24f, 2.08f}, {4, 6}};
    case BigOrNormal::Normal:
      return {{0, 0}, {0.01f, 0.01f}};
    case BigOrNormal::Null:
      break;
  }
  return {{0, 0}, {0, 0}};
}
}  // namespace

void GameControl::load(const fl::Fields& f) {
  f.getComponent("gameManager", gameManager);
  f.getComponent("gameUI", gameUI);
}

fl::Node* GameControl::TouchAt(fl::Vec2 worldPoint) {
  fl::PhysicsWorld* physics = fl::PhysicsWorld::current();
  if (!physics) return nullptr;
  // The ray has no direction, so it tests just the given point. The first hit that is not the
  // playfield wins.
  for (const fl::RaycastHit2D& hit : physics->raycastAll(worldPoint, {0, 0}, 100))
    if (hit.node && hit.node->name() != kGameSpace) return hit.node;
  return nullptr;
}

bool GameControl::PressIsOnPlayfield() {
  return fl::World::exists() &&
         !fl::ui::pointerOverUi(fl::World::current().pointer().screenPosition);
}

bool GameControl::TimeStandsStill() {
  // Without a world this is false, so a caller must still check for one before using it.
  return fl::World::exists() && fl::World::current().clock().timeScale <= 0;
}

fl::Node* GameControl::RayCheckTouch() const {
  fl::Camera* camera = fl::Camera::main();
  if (!camera || !fl::World::exists()) return nullptr;
  fl::Vec3 p = camera->screenToWorld(fl::World::current().pointer().screenPosition);
  return TouchAt({p.x, p.y});
}

void GameControl::SetCharacterObj(fl::Node* characterObj, bool useGravity, float targetScale,
                                  BigOrNormal bigOrNormal, fl::Vec3 originScale) const {
  if (!characterObj) return;
  auto* body = characterObj->getComponent<fl::Body2D>();
  if (body) body->setGravityScale(useGravity ? 1.0f : 0.0f);
  // A zero scale means "not given": with targetScale 1 the character becomes {1, 1, 1}. Callers
  // that pass the character's own local scale keep its size.
  bool zero = originScale.x == 0 && originScale.y == 0 && originScale.z == 0;
  characterObj->setLocalScale(zero ? fl::Vec3{targetScale, targetScale, targetScale} : originScale);
  // Without a game manager the character is set up by the draw-path rules.
  GameMode mode = gameManager ? gameManager->curGameMode : GameMode::pvp;
  if (auto* box = characterObj->getComponent<fl::BoxCollider2D>()) {
    Preset p = presetFor(mode, bigOrNormal);
    box->setOffset(p.offset);
    box->setSize(p.size);
  }
  // In pvp the physics cannot push or turn the body, so contacts are reported without knocking a
  // walker off its path. In pve it must be free to fall and tilt.
  if (body)
    body->setConstraints(mode == GameMode::pvp ? fl::Constraints::FreezeAll
                                               : fl::Constraints::None);
  if (mode != GameMode::pvp) return;
  if (fl::Node* child = characterObj->find(kBodyCollider))
    for (auto* c : child->getComponents<fl::Collider2D>())
      c->setEnabled(bigOrNormal == BigOrNormal::Normal);
}

}  // namespace flushline
