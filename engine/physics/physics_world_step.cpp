// PhysicsWorld: one fixed step, the contacts heard during it and their delivery.
#include <algorithm>
#include <vector>

#include "engine/physics/internal/physics_world_impl.h"

namespace fl {

using namespace physics_detail;

// Box2D calls this while its world is locked, so the pair is just noted by serial and the event
// goes out in deliver after the step. One sensor is enough to make the pair a trigger.
void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
  ColliderEntry* a = entryOf(c->GetFixtureA());
  ColliderEntry* b = entryOf(c->GetFixtureB());
  book.begin(a->serial, b->serial, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor());
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  // Code that destroys or disables shapes sets `ending` first, so the book can tell two shapes
  // moving apart from shapes being rebuilt or removed.
  book.end(entryOf(c->GetFixtureA())->serial, entryOf(c->GetFixtureB())->serial, ending);
}

// Box2D makes a contact when one side is dynamic, even a fully frozen one. If neither side can be
// pushed, as with kinematic against frozen, the response is switched off while begin and end are
// still reported. The switch lasts for one step, so it is set anew each time.
void PhysicsWorld::Impl::PreSolve(b2Contact* c, const b2Manifold*) {
  if (!movedByContacts(c->GetFixtureA()->GetBody()) &&
      !movedByContacts(c->GetFixtureB()->GetBody()))
    c->SetEnabled(false);
}

bool PhysicsWorld::Impl::movedByContacts(b2Body* body) {
  return body->GetType() == b2_dynamicBody && body->GetUserData().pointer != kFrozenAll;
}

// Runs in a frame's first substep alone. Box2D clears forces after a step, so a force of 60 acts
// for 1/60 s and adds the momentum of an impulse of 1, however many substeps follow. In a frame
// without a substep it waits.
void PhysicsWorld::Impl::applyForces() {
  if (!forcesPending) return;
  forcesPending = false;
  for (auto& b : bodies) {
    if (!b->forcesPending) continue;
    b->forcesPending = false;
    Body2D* c = b->component.get();
    if (!c) continue;
    Vec2 force = c->link_.pendingForce, impulse = c->link_.pendingImpulse;
    // Cleared before the checks below, so a push on a disabled or non-dynamic body is dropped, not
    // saved up.
    c->link_.pendingForce = {};
    c->link_.pendingImpulse = {};
    if (!b->body || b->body->GetType() != b2_dynamicBody || !b->body->IsEnabled()) continue;
    if (force.x != 0 || force.y != 0) b->body->ApplyForceToCenter(toB2(force), true);
    if (impulse.x != 0 || impulse.y != 0) b->body->ApplyLinearImpulseToCenter(toB2(impulse), true);
  }
}

void PhysicsWorld::Impl::writeBack() {
  // Poses stay current through the writes when nothing else moved since they were looked at
  // and no node written carries the pose of another body (a second body, a child's).
  bool vouch = posesCurrent && !sharedBodyNodes && Node::newestTransformChange() <= posesLookedAt;
  // The entries, their components, nodes and b2Bodies are separate allocations that the
  // frame's drawing has mostly pushed out of the nearest cache: each is asked for a few
  // entries ahead, so that the loads overlap instead of waiting one after another.
  const size_t count = bodies.size();
  constexpr size_t kEntryAhead = 4, kPartsAhead = 2;
  for (size_t i = 0; i < std::min(count, kEntryAhead); ++i) __builtin_prefetch(bodies[i].get());
  for (size_t i = 0; i < count; ++i) {
    if (i + kEntryAhead < count) __builtin_prefetch(bodies[i + kEntryAhead].get());
    if (i + kPartsAhead < count) {
      const BodyEntry& ahead = *bodies[i + kPartsAhead];
      __builtin_prefetch(ahead.component.get(), 1);
      if (const char* node = reinterpret_cast<const char*>(ahead.node.get())) {
        __builtin_prefetch(node, 1);
        __builtin_prefetch(node + 64, 1);  // the transform runs into the second line
      }
      __builtin_prefetch(ahead.body);
    }
    auto& b = bodies[i];
    Body2D* c = b->component.get();
    Node* n = b->node.get();
    b2Body* body = b->body;
    if (!c || !n || !body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    b2Vec2 pos = body->GetPosition();
    float angle = body->GetAngle();
    b2Vec2 v = body->GetLinearVelocity();
    bool fx = hasFlag(c->constraints_, Constraints::FreezePositionX);
    bool fy = hasFlag(c->constraints_, Constraints::FreezePositionY);
    // Box2D has no lock for a single axis, so drift is undone after the step. With x held at 3, a
    // result of (3.02, 5) becomes (3, 5) and the x velocity 0.
    if (body->GetType() == b2_dynamicBody && (fx || fy)) {
      if (fx) {
        pos.x = b->heldPosition.x;
        v.x = 0;
      }
      if (fy) {
        pos.y = b->heldPosition.y;
        v.y = 0;
      }
      if (pos.x != body->GetPosition().x || pos.y != body->GetPosition().y)
        body->SetTransform(pos, angle);
      body->SetLinearVelocity(v);
    }
    c->velocity_ = fromB2(v);
    c->angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    // The held values are the pose last exchanged with the node. A body at rest equals them and
    // writes nothing, so its node's change stamp stays old.
    bool moved = pos.x != b->heldPosition.x || pos.y != b->heldPosition.y;
    bool turned = angle != b->heldAngle;
    if (!moved && !turned) continue;
    if (n->parent() || n->childCount()) vouch = false;
    if (!n->parent()) {
      // A top-level node: its local transform is its world one, the pose is known as written.
      Vec3 p = n->localPosition();
      if (moved) {
        p = {pos.x, pos.y, p.z};
        n->setLocalPosition(p);
      }
      Vec3 e = n->localEulerAngles();
      if (turned) {
        n->setLocalEulerAngles({e.x, e.y, angle * kRadToDeg});
        e.z = normalizeDegrees(angle * kRadToDeg);
      }
      b->last = {p.xy(), e.z};
    } else {
      if (moved) n->setPosition({pos.x, pos.y, n->position().z});
      if (turned) {
        Vec3 e = n->eulerAngles();
        n->setEulerAngles({e.x, e.y, angle * kRadToDeg});
      }
      // Read back through the parents, not taken from pos, so that followNode does not take
      // rounding for a move.
      b->last = poseOf(n);
    }
    // Taken after the node was written; with an earlier stamp followNode would look at this write
    // as a change made by code.
    b->lastStamp = Node::stampNow();
    b->heldPosition = pos;
    b->heldAngle = angle;
  }
  if (vouch)
    posesLookedAt = Node::stampNow();
  else
    posesCurrent = false;
}

PhysicsWorld::Impl::Side PhysicsWorld::Impl::sideOf(uint32_t serial) {
  ColliderEntry* found = findSerial(colliders, serial);
  if (!found) return {};
  ColliderEntry& e = *found;
  Side s{e.node, e.node};
  if (e.body && e.body->node) s.bodyNode = e.body->node;
  return s;
}

void PhysicsWorld::Impl::call(const Ref<Node>& target, const Ref<Node>& other, bool enter,
                              bool trigger) {
  Node* t = target.get();
  if (!t || !other || !t->activeInHierarchy() || t->destroyPending()) return;
  // Callbacks may add or remove components, so the loop runs over a copied list, and target and
  // other are tested again before each call.
  receivers.clear();
  for (auto& comp : t->components()) receivers.emplace_back(comp.get());
  for (auto& r : receivers) {
    Component* comp = r.get();
    Node* o = other.get();
    if (!target || !o || !target->activeInHierarchy()) return;
    if (!comp) continue;
    if (trigger)
      enter ? comp->onTriggerEnter(o) : comp->onTriggerExit(o);
    else
      enter ? comp->onCollisionEnter(o) : comp->onCollisionExit(o);
  }
}

void PhysicsWorld::Impl::deliver() {
  resolved.clear();
  // Events are resolved before the first callback, because a callback may run a query whose sync
  // drops entries. A serial no longer found gives an empty side, and its event is skipped.
  for (auto& ev : events) resolved.push_back({ev, sideOf(ev.a), sideOf(ev.b)});
  for (auto& r : resolved) {
    if (!r.a.node || !r.b.node) continue;
    bool enter = r.event.enter, trigger = r.event.trigger;
    call(r.a.node, r.b.node, enter, trigger);
    // A collider on a child node also reports to its body's node; when both are the same node,
    // this avoids a second call.
    if (!(r.a.bodyNode == r.a.node)) call(r.a.bodyNode, r.b.node, enter, trigger);
    call(r.b.node, r.a.node, enter, trigger);
    if (!(r.b.bodyNode == r.b.node)) call(r.b.bodyNode, r.a.node, enter, trigger);
  }
}

void PhysicsWorld::Impl::substep(bool first) {
  sync();
  if (first) applyForces();
  stepping = true;
  world.Step(kStep, kVelocityIterations, kPositionIterations);
  stepping = false;
  // Comes before deliver so that callbacks find the nodes at their new poses. `stepping` is
  // already false, so queries made by a callback can sync.
  writeBack();
  book.settle();
  book.takeEvents(events);
  if (!events.empty()) deliver();
}

}  // namespace fl
