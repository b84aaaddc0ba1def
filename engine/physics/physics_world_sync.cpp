// PhysicsWorld: taking in new, changed and removed bodies and colliders before a step.
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/shape_geometry.h"

namespace fl {

using namespace physics_detail;

namespace {

/// The nearest Body2D on the node or up its parent chain (as Node::getComponentInParent). The
/// collider `self` is no body and `last`, when not null, is a live one: neither needs its type
/// read.
Body2D* nearestBody(const Node* n, const Component* self, const Body2D* last) {
  for (; n; n = n->parent())
    for (auto& owned : n->components()) {
      const Component* c = owned.get();
      if (c == self) continue;
      // A body about to be destroyed is passed over and the search goes on upwards. Whether the
      // body is enabled is not asked here; syncCollider deals with that.
      if ((c == last || typeid(*c) == typeid(Body2D)) && !c->destroyPending())
        return static_cast<Body2D*>(owned.get());
    }
  return nullptr;
}

// Turning a node about x or y shortens its flat image by the cosine: 60 gives 0.5, 180 gives -1, a
// mirror image. Zero gives exactly 1 without a cosine.
float fold(float degrees) {
  return degrees == 0 ? 1.0f : std::cos(degrees * kDegToRad);
}

/// The frame of a collider on its body's own node, relative to the body: the node's own scale
/// and folds times the scale of its parents, or nothing when a parent scales or folds unevenly
/// (a shape under it changes as the node turns).
std::optional<Affine2> frameOnBodyNode(const Node* n) {
  // The turn about z is left out because the body's angle carries it. Scale (2, 3) with y turned
  // by 180, under a parent scaled evenly by 2, gives a = 2 * 2 * -1 = -4 and d = 2 * 3 = 6.
  Vec3 e = n->localEulerAngles();
  Vec3 s = n->localScale();
  float k = 1;
  for (const Node* p = n->parent(); p; p = p->parent()) {
    Vec3 pe = p->localEulerAngles();
    Vec3 ps = p->localScale();
    float kx = ps.x * fold(pe.y), ky = ps.y * fold(pe.x);
    if (kx != ky) return std::nullopt;
    k *= kx;
  }
  Affine2 m;
  m.a = k * s.x * fold(e.y);
  m.d = k * s.y * fold(e.x);
  return m;
}

}  // namespace

// Gives null for a body marked as removed as well as for one without an entry, so callers treat a
// body on its way out as absent.
BodyEntry* PhysicsWorld::Impl::liveEntryFor(Body2D* b) {
  BodyEntry* e = findSerial(bodies, b->link_.serial);
  return !e || e->removed || e->component.get() != b ? nullptr : e;
}

void PhysicsWorld::Impl::clearFixtures(ColliderEntry& e, ContactBook::Ending how) {
  // DestroyFixture calls EndContact at once for touching pairs, and EndContact reads `ending`. It
  // must be back at Live before the next step, or real partings would be booked wrongly.
  ending = how;
  for (b2Fixture* f : e.fixtures) f->GetBody()->DestroyFixture(f);
  ending = ContactBook::Ending::Live;
  if (!e.fixtures.empty() && e.body) e.body->massDirty = true;
  e.fixtures.clear();
  e.built = false;
}

void PhysicsWorld::Impl::destroyOwnBody(ColliderEntry& e) {
  if (!e.own) return;
  // The fixtures go and e.body is cleared first, since both point into `own`, which is freed
  // below.
  if (e.body == e.own.get()) {
    clearFixtures(e, ContactBook::Ending::Rebuild);
    e.body = nullptr;
  }
  if (e.own->body) world.DestroyBody(e.own->body);
  e.own.reset();
}

void PhysicsWorld::Impl::dropCollider(ColliderEntry& e) {
  // Fixtures are destroyed before the body: DestroyBody would free them too and leave e.fixtures
  // with dangling pointers.
  clearFixtures(e, ContactBook::Ending::Silent);
  book.forget(e.serial);
  if (e.own && e.own->body) world.DestroyBody(e.own->body);
  e.own.reset();
  e.body = nullptr;
}

void PhysicsWorld::Impl::dropBody(BodyEntry& b) {
  // Colliders that stay are detached before the entry is freed. With a null body they fail the
  // shortcut in syncCollider and find a new body in the same sync.
  for (auto& c : colliders)
    if (c->body == &b) {
      clearFixtures(*c, ContactBook::Ending::Rebuild);
      c->body = nullptr;
    }
  if (b.body) {
    ending = ContactBook::Ending::Silent;
    world.DestroyBody(b.body);
    ending = ContactBook::Ending::Live;
  }
  b.body = nullptr;
}

b2Body* PhysicsWorld::Impl::createBody(BodyEntry& b, Node* n) {
  Pose p = poseOf(n);
  // No body is made from such a pose. Sync keeps a tracked body pending and tries again, and a
  // lone collider drops its own entry and does the same.
  if (!finite(p.position) || !std::isfinite(p.degrees)) {
    log::error("Physics: node \"" + n->name() + "\" has no finite position; body not made");
    return nullptr;
  }
  b2BodyDef def;
  def.position = toB2(p.position);
  def.angle = p.degrees * kDegToRad;
  def.allowSleep = false;
  def.userData.pointer = kMovedByContacts;
  // An entry without a component is the implicit body of a lone collider and becomes static.
  if (Body2D* c = b.component.get()) {
    def.type = toB2(c->type_);
    def.gravityScale = c->gravityScale_;
    def.fixedRotation = hasFlag(c->constraints_, Constraints::FreezeRotation);
    def.linearVelocity = toB2(c->velocity_);
    def.angularVelocity = def.fixedRotation ? 0 : c->angularVelocity_ * kDegToRad;
    def.linearDamping = c->linearDamping_;
    def.angularDamping = c->angularDamping_;
    def.enabled = c->simulated_;
    // The definition above already holds the current values, so the changes noted so far are
    // settled.
    c->link_.dirty = 0;
  } else {
    def.type = b2_staticBody;
  }
  b.body = world.CreateBody(&def);
  posesCurrent = false;
  b.heldPosition = b.body->GetPosition();
  b.heldAngle = b.body->GetAngle();
  b.last = p;
  b.lastStamp = Node::stampNow();
  b.hasLast = true;
  b.massDirty = true;
  return b.body;
}

void PhysicsWorld::Impl::applyChanges(BodyEntry& b) {
  Body2D* c = b.component.get();
  uint32_t d = c->link_.dirty;
  if (!d) return;
  c->link_.dirty = 0;
  b2Body* body = b.body;
  if (d & Body2D::kSimulatedDirty) {
    ending = ContactBook::Ending::Silent;
    body->SetEnabled(c->simulated_);
    ending = ContactBook::Ending::Live;
  }
  // The type comes before the velocities: Box2D ignores a velocity set on a static body and zeroes
  // it on a switch to static. A body made dynamic and given a velocity in one go would otherwise
  // stand still. SetType also ends contacts, hence Rebuild.
  if ((d & Body2D::kTypeDirty) && body->GetType() != toB2(c->type_)) {
    ending = ContactBook::Ending::Rebuild;
    body->SetType(toB2(c->type_));
    ending = ContactBook::Ending::Live;
    b.massDirty = true;
  }
  if (d & Body2D::kConstraintsDirty) {
    body->SetFixedRotation(hasFlag(c->constraints_, Constraints::FreezeRotation));
    b2Vec2 v = body->GetLinearVelocity();
    if (hasFlag(c->constraints_, Constraints::FreezePositionX)) v.x = 0;
    if (hasFlag(c->constraints_, Constraints::FreezePositionY)) v.y = 0;
    body->SetLinearVelocity(v);
    b.massDirty = true;
  }
  if (d & Body2D::kGravityDirty) body->SetGravityScale(c->gravityScale_);
  if (d & Body2D::kVelocityDirty) body->SetLinearVelocity(toB2(c->velocity_));
  if (d & (Body2D::kAngularVelocityDirty | Body2D::kConstraintsDirty)) {
    // Box2D's fixed rotation only blocks torques; a frozen rotation has no spin at all.
    bool frozen = hasFlag(c->constraints_, Constraints::FreezeRotation);
    // SetFixedRotation zeroes the spin when the setting changes, so a change of constraints sets
    // it again even if the angular velocity was not touched.
    body->SetAngularVelocity(frozen ? 0 : c->angularVelocity_ * kDegToRad);
  }
  if (d & Body2D::kDampingDirty) {
    body->SetLinearDamping(c->linearDamping_);
    body->SetAngularDamping(c->angularDamping_);
  }
  if (d & Body2D::kMassDirty) b.massDirty = true;
}

void PhysicsWorld::Impl::applyMass(BodyEntry& b) {
  b.massDirty = false;
  Body2D* c = b.component.get();
  if (!c || !b.body || b.body->GetType() != b2_dynamicBody) return;
  b.body->ResetMassData();
  b2MassData md;
  b.body->GetMassData(&md);
  float m = c->mass_;
  float cc = b2Dot(md.center, md.center);
  b2MassData out;
  out.mass = m;
  out.center = md.mass > 0 ? md.center : b2Vec2(0, 0);
  out.I = 0;
  if (md.mass > 0) {
    float aboutCentre = (md.I - md.mass * cc) * (m / md.mass);
    if (aboutCentre > 1e-7f && aboutCentre > 1e-4f * m * cc) out.I = aboutCentre + m * cc;
  }
  // A fully frozen body stands like a wall for the bodies that hit it.
  if (hasFlag(c->constraints_, Constraints::FreezeAll)) out.mass = kFrozenMass;
  b.body->SetMassData(&out);
}

void PhysicsWorld::Impl::buildFixtures(ColliderEntry& e, Collider2D* c, const Affine2& frame) {
  shapes::Pieces pieces = shapes::build(c->shape(), c->offset(), frame);
  if (pieces.usedHull)
    log::error(std::string(c->typeName()) + " on node \"" + c->node()->name() +
               "\": the outline crosses itself; its convex hull is used");
  b2FixtureDef def;
  def.density = 1;
  def.friction = c->friction();
  def.restitution = c->bounciness();
  def.isSensor = c->isTrigger();
  // Leads entryOf from a fixture back to its entry. The address holds because entries are
  // allocated one by one, and sweep destroys the fixtures before it frees the entry.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
  b2Body* body = e.body->body;
  for (auto& poly : pieces.polygons) {
    // The array is fixed, so a piece may have at most b2_maxPolygonVertices points. CreateFixture
    // copies the shape, which is why a local one is enough.
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < poly.size(); ++i) v[i] = toB2(poly[i]);
    b2PolygonShape s;
    s.Set(v, int32(poly.size()));
    def.shape = &s;
    e.fixtures.push_back(body->CreateFixture(&def));
  }
  for (auto& circle : pieces.circles) {
    b2CircleShape s;
    s.m_p = toB2(circle.center);
    s.m_radius = circle.radius;
    def.shape = &s;
    e.fixtures.push_back(body->CreateFixture(&def));
  }
  for (auto& [a, b] : pieces.segments) {
    b2EdgeShape s;
    s.SetTwoSided(toB2(a), toB2(b));
    def.shape = &s;
    e.fixtures.push_back(body->CreateFixture(&def));
  }
  e.built = true;
  e.builtVersion = c->version();
  e.builtFrame = frame;
  // CreateFixture recomputes the mass from density; applyMass puts the component's mass back once,
  // later in the sync.
  e.body->massDirty = true;
}

void PhysicsWorld::Impl::syncCollider(ColliderEntry& e) {
  Collider2D* c = e.component.get();
  Node* n = e.node.get();
  // Nothing its shape or body depend on changed since it was last found current.
  if (e.currentStamp && e.built && e.body && e.body->body && e.builtVersion == c->version() &&
      newestShapeStamp(n) <= e.currentStamp && e.body->node.get() == n)
    return;
  // Stays 0 unless the quick comparison below succeeds. A collider on a child of its body's node
  // therefore gets no stamp and is checked in every sync, as nodes in between may move it.
  e.currentStamp = 0;
  BodyEntry* target = nullptr;
  Body2D* last = e.body ? e.body->component.get() : nullptr;
  if (Body2D* owner = nearestBody(n, c, last)) {
    destroyOwnBody(e);
    // The body it was built on, most of the time.
    target = owner == last && !e.body->removed ? e.body : liveEntryFor(owner);
  } else {
    if (!e.own) {
      e.own = std::make_unique<BodyEntry>();
      e.own->node = n;
      if (!createBody(*e.own, n)) e.own.reset();
    }
    target = e.own.get();
  }
  Node* bodyNode = target ? target->node.get() : nullptr;
  if (!target || !target->body || !bodyNode) {
    // Its body is out (disabled or not made): the shape leaves without exits.
    clearFixtures(e, ContactBook::Ending::Silent);
    book.forget(e.serial);
    // Kept even when it has no Box2D body yet; the stamp is 0, so the next sync looks at this
    // collider again.
    e.body = target;
    return;
  }
  if (target != e.body) {
    clearFixtures(e, ContactBook::Ending::Rebuild);
    e.body = target;
  }
  bool current = e.built && e.builtVersion == c->version();
  if (current && bodyNode == n) {
    // On the body's own node the frame needs no turning to compare.
    if (std::optional<Affine2> frame = frameOnBodyNode(n);
        frame && nearlyEqual(*frame, e.builtFrame)) {
      e.currentStamp = Node::stampNow();
      return;
    }
  }
  Pose p = poseOf(bodyNode);
  // The pose is taken with scale 1 because a Box2D body has none, so node scale ends up in the
  // shape's points. For a body at (2, 0) turned by 90 and a collider node at (2, 3), the offset
  // (0, 3) turns back to (3, 0).
  Affine2 frame = Affine2::trs(p.position, p.degrees, {1, 1}).inverse() * n->worldMatrix();
  // When body and child move together the frame changes by rounding at most, and the tolerance
  // spares a rebuild.
  if (current && nearlyEqual(frame, e.builtFrame)) return;
  clearFixtures(e, ContactBook::Ending::Rebuild);
  buildFixtures(e, c, frame);
}

void PhysicsWorld::Impl::followNode(BodyEntry& b) {
  Node* n = b.node.get();
  if (!n || !b.body) return;
  // The stamp is a cheap first test and the pose the real one: a node that was touched but ends at
  // the same pose leaves its body alone.
  if (!b.hasLast || newestTransformStamp(n) > b.lastStamp) {
    Pose p = poseOf(n);
    b.lastStamp = Node::stampNow();
    if (!b.hasLast || !(p == b.last)) {
      b.last = p;
      b.hasLast = true;
      // With a pose that is not finite the body stays where it was until the node changes again.
      if (finite(p.position) && std::isfinite(p.degrees)) {
        b.body->SetTransform(toB2(p.position), p.degrees * kDegToRad);
        b.body->SetAwake(true);
        b.heldPosition = b.body->GetPosition();
        b.heldAngle = b.body->GetAngle();
      }
    }
  }
}

// Colliders go before bodies, so that dropBody finds only those that stay. Survivors move forward
// in their old order, and resize frees the dropped entries gathered at the end.
void PhysicsWorld::Impl::sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderEntry& e = *colliders[i];
    if (e.removed || !e.component || !e.node) {
      dropCollider(e);
      continue;
    }
    if (kept != i) std::swap(colliders[kept], colliders[i]);
    ++kept;
  }
  colliders.resize(kept);
  kept = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyEntry& b = *bodies[i];
    if (b.removed || !b.component || !b.node) {
      dropBody(b);
      continue;
    }
    if (kept != i) std::swap(bodies[kept], bodies[i]);
    ++kept;
  }
  bodies.resize(kept);
}

// The order matters: sweep first, as the loops below use components without a null check; then
// bodies, which colliders are built on; then masses, which depend on the fixtures; then poses.
void PhysicsWorld::Impl::sync() {
  // Box2D's world is locked during Step and takes no changes.
  if (stepping) return;
  bool looked = false;  // some entry was looked at: masses and poses are looked at too
  if (untracked || objects::retiredCount() != sweptRetired) {
    // Read before the sweep, so that an object retired while it runs still triggers another one.
    uint64_t retired = objects::retiredCount();
    sweep();
    untracked = false;
    sweptRetired = retired;
    collidersCurrent = false;
    looked = true;
  }
  if (bodiesPending || Body2D::changes_ != bodyChangesSeen) {
    looked = true;
    bodyChangesSeen = Body2D::changes_;
    bodiesPending = false;
    for (auto& b : bodies) {
      Body2D* c = b->component.get();
      // Read before createBody and applyChanges, since both reset the dirty flags.
      if (c->link_.dirty & Body2D::kForceDirty) b->forcesPending = forcesPending = true;
      if (!b->body) createBody(*b, b->node.get());
      if (!b->body) {
        bodiesPending = true;
        continue;
      }
      applyChanges(*b);
      // Read by the contact filter inside the step, where the entry would be one more read.
      bool frozen = hasFlag(c->constraints_, Constraints::FreezeAll);
      b->body->GetUserData().pointer = frozen ? kFrozenAll : kMovedByContacts;
    }
  }
  if (!collidersCurrent || Collider2D::changes_ != colliderChangesSeen ||
      Node::newestShapeChange() > collidersLookedAt) {
    looked = true;
    colliderChangesSeen = Collider2D::changes_;
    collidersCurrent = true;
    for (auto& c : colliders) {
      syncCollider(*c);
      // One collider without a stamp is enough to have the whole list looked at again next time.
      if (!c->currentStamp) collidersCurrent = false;
    }
    collidersLookedAt = Node::stampNow();
  }
  // The usual way out for a second query in the same frame: nothing was taken in and no transform
  // changed since the last look.
  if (!looked && posesCurrent && Node::newestTransformChange() <= posesLookedAt) return;
  for (auto& b : bodies) {
    if (b->massDirty) applyMass(*b);
    followNode(*b);
  }
  // Implicit bodies are not in `bodies`, so they follow their nodes here. They need no applyMass
  // because they are static.
  for (auto& c : colliders)
    if (c->own) followNode(*c->own);
  posesCurrent = true;
  posesLookedAt = Node::stampNow();
}

}  // namespace fl
