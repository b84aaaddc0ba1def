/*
 * Replays one frame's move of a walking character against what it crossed. Hits go to the
 * Characters involved through OnContact, and the walk is cut short at the first hit that leaves
 * the walker with isTouchDie set.
 */
#include "game/drawpath/walk_sweep.h"

#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_system.h"
#include "game/drawpath/character.h"

namespace flushline {

namespace {
/// The Character a collider reports to: on its node or on the node carrying its body.
Character* characterOf(fl::Collider2D* collider) {
  if (!collider || !collider->node()) return nullptr;
  if (auto* c = collider->node()->getComponent<Character>()) return c;
  fl::Body2D* body = collider->attachedBody();
  return body && body->node() ? body->node()->getComponent<Character>() : nullptr;
}
}  // namespace

bool SweepWalkStep(fl::Node* character, fl::Vec2 from) {
  fl::PhysicsWorld* physics = fl::PhysicsWorld::current();
  auto* walker = character ? character->getComponent<Character>() : nullptr;
  auto* body = character ? character->getComponent<fl::Body2D>() : nullptr;
  if (!physics || !walker || !body || !character->activeInHierarchy()) return false;
  fl::Vec3 now = character->position();
  fl::Vec2 to{now.x, now.y};
  for (const fl::SweepHit2D& hit : physics->sweepBody(body, from, to)) {
    if (hit.overlapsAtEnd) continue;
    // Held by reference and checked again for each hit, because OnContact for an earlier hit may
    // have switched this node off.
    fl::Ref<fl::Node> other(hit.node);
    if (!other || !other->activeInHierarchy() || !hit.collider || !hit.collider->enabled())
      continue;  // gone on the way (a door a switch on the way opened)
    Character* met = characterOf(hit.collider);
    walker->OnContact(other.get());
    if (met && met != walker && hit.own && hit.own->node()) met->OnContact(hit.own->node());
    // A contact that does not kill lets the sweep go on to the next hit.
    if (!walker->isTouchDie) continue;
    // With from.x 0, to.x 4 and fraction 0.25, the character is put back at x 1.
    fl::Vec2 stop = from + (to - from) * hit.fraction;
    character->setPosition({stop.x, stop.y, now.z});
    // Without this the move tween would carry the dead character onward next frame.
    if (fl::TweenSystem* tweens = fl::TweenSystem::current()) tweens->killAll(character);
    return true;
  }
  return false;
}

}  // namespace flushline
