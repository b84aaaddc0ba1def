#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_pointer_system.h"
#include "engine/physics/contact_book.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/shape_geometry.h"

namespace fl {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadToDeg = 1.0f / kDegToRad;
/// The simulation's mass of a fully frozen body: free bodies cannot move it.
constexpr float kFrozenMass = 1e6f;

b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}
bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

/// A node's body frame: its world position and z rotation, without scale.
struct Pose {
  Vec2 position;
  float degrees = 0;
  bool operator==(const Pose&) const = default;
};

Pose poseOf(const Node* n) {
  return {n->position().xy(), n->eulerAngles().z};
}

bool nearlyEqual(const Affine2& m, const Affine2& n) {
  auto close = [](float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b)));
  };
  return close(m.a, n.a) && close(m.b, n.b) && close(m.c, n.c) && close(m.d, n.d) &&
         close(m.tx, n.tx) && close(m.ty, n.ty);
}

}  // namespace

/// One b2Body: a Body2D's, or the implicit static body of a collider without one.
struct BodyEntry {
  uint32_t serial = 0;
  Ref<Body2D> component;  // null for an implicit body
  Ref<Node> node;         // the node the body follows
  b2Body* body = nullptr;
  bool removed = false;
  bool massDirty = true;
  bool hasLast = false;
  Pose last;            // the node's pose when last synced in or written back
  b2Vec2 heldPosition;  // the body's pose after sync-in: frozen axes keep it
  float heldAngle = 0;
};

struct ColliderEntry {
  uint32_t serial = 0;
  Ref<Collider2D> component;
  Ref<Node> node;
  bool removed = false;
  BodyEntry* body = nullptr;       // where the fixtures are
  std::unique_ptr<BodyEntry> own;  // implicit static body
  std::vector<b2Fixture*> fixtures;
  bool built = false;
  uint32_t builtVersion = 0;
  Affine2 builtFrame;  // collider node relative to the body frame when built
};

struct PhysicsWorld::Impl : b2ContactListener {
  b2World world{b2Vec2(0, -9.81f)};
  std::map<uint32_t, std::unique_ptr<BodyEntry>> bodies;
  std::map<uint32_t, std::unique_ptr<ColliderEntry>> colliders;
  uint32_t nextSerial = 1;
  ContactBook book;
  ContactBook::Ending ending = ContactBook::Ending::Live;
  bool stepping = false;
  double accumulator = 0;
  std::function<int(Node*)> sortingOrder;

  Impl() {
    world.SetContactListener(this);
    world.SetAllowSleeping(false);
  }
  ~Impl() override { world.SetContactListener(nullptr); }

  static ColliderEntry* entryOf(b2Fixture* f) {
    return reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
  }
  void BeginContact(b2Contact* c) override {
    ColliderEntry* a = entryOf(c->GetFixtureA());
    ColliderEntry* b = entryOf(c->GetFixtureB());
    book.begin(a->serial, b->serial, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor());
  }
  void EndContact(b2Contact* c) override {
    book.end(entryOf(c->GetFixtureA())->serial, entryOf(c->GetFixtureB())->serial, ending);
  }
  /// Two sides that contacts may not move (static, kinematic or fully frozen) are never
  /// pushed apart: the solver would shift a frozen body inside the step, and the contacts found
  /// there (a wall beside it) would be reported although its shape never reached them.
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    if (!movedByContacts(c->GetFixtureA()->GetBody()) &&
        !movedByContacts(c->GetFixtureB()->GetBody()))
      c->SetEnabled(false);
  }
  static bool movedByContacts(b2Body* body) {
    if (body->GetType() != b2_dynamicBody) return false;
    const auto* entry = reinterpret_cast<const BodyEntry*>(body->GetUserData().pointer);
    const Body2D* c = entry ? entry->component.get() : nullptr;
    return !c || !hasFlag(c->constraints_, Constraints::FreezeAll);
  }

  // --- taking in changes ------------------------------------------------------------------

  BodyEntry* liveEntryFor(Body2D* b) {
    auto it = bodies.find(b->link_.serial);
    if (it == bodies.end()) return nullptr;
    BodyEntry* e = it->second.get();
    return e->removed || e->component.get() != b ? nullptr : e;
  }

  void clearFixtures(ColliderEntry& e, ContactBook::Ending how) {
    ending = how;
    for (b2Fixture* f : e.fixtures) f->GetBody()->DestroyFixture(f);
    ending = ContactBook::Ending::Live;
    if (!e.fixtures.empty() && e.body) e.body->massDirty = true;
    e.fixtures.clear();
    e.built = false;
  }

  void destroyOwnBody(ColliderEntry& e) {
    if (!e.own) return;
    if (e.body == e.own.get()) {
      clearFixtures(e, ContactBook::Ending::Rebuild);
      e.body = nullptr;
    }
    if (e.own->body) world.DestroyBody(e.own->body);
    e.own.reset();
  }

  void dropCollider(ColliderEntry& e) {
    clearFixtures(e, ContactBook::Ending::Silent);
    book.forget(e.serial);
    if (e.own && e.own->body) world.DestroyBody(e.own->body);
    e.own.reset();
    e.body = nullptr;
  }

  void dropBody(BodyEntry& b) {
    for (auto& [serial, c] : colliders)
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

  b2Body* createBody(BodyEntry& b, Node* n) {
    Pose p = poseOf(n);
    if (!finite(p.position) || !std::isfinite(p.degrees)) {
      log::error("Physics: node \"" + n->name() + "\" has no finite position; body not made");
      return nullptr;
    }
    b2BodyDef def;
    def.position = toB2(p.position);
    def.angle = p.degrees * kDegToRad;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    if (Body2D* c = b.component.get()) {
      def.type = toB2(c->type_);
      def.gravityScale = c->gravityScale_;
      def.fixedRotation = hasFlag(c->constraints_, Constraints::FreezeRotation);
      def.linearVelocity = toB2(c->velocity_);
      def.angularVelocity = def.fixedRotation ? 0 : c->angularVelocity_ * kDegToRad;
      def.linearDamping = c->linearDamping_;
      def.angularDamping = c->angularDamping_;
      def.enabled = c->simulated_;
      c->link_.dirty = 0;
    } else {
      def.type = b2_staticBody;
    }
    b.body = world.CreateBody(&def);
    b.last = p;
    b.hasLast = true;
    b.massDirty = true;
    return b.body;
  }

  void applyChanges(BodyEntry& b) {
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
      body->SetAngularVelocity(frozen ? 0 : c->angularVelocity_ * kDegToRad);
    }
    if (d & Body2D::kDampingDirty) {
      body->SetLinearDamping(c->linearDamping_);
      body->SetAngularDamping(c->angularDamping_);
    }
    if (d & Body2D::kMassDirty) b.massDirty = true;
  }

  /// The Body2D's mass whatever the collider areas; inertia scaled from the shapes.
  void applyMass(BodyEntry& b) {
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

  void buildFixtures(ColliderEntry& e, Collider2D* c, const Affine2& frame) {
    shapes::Pieces pieces = shapes::build(c->shape(), c->offset(), frame);
    if (pieces.usedHull)
      log::error(std::string(c->typeName()) + " on node \"" + c->node()->name() +
                 "\": the outline crosses itself; its convex hull is used");
    b2FixtureDef def;
    def.density = 1;
    def.friction = c->friction();
    def.restitution = c->bounciness();
    def.isSensor = c->isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
    b2Body* body = e.body->body;
    for (auto& poly : pieces.polygons) {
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
    e.body->massDirty = true;
  }

  void syncCollider(ColliderEntry& e) {
    Collider2D* c = e.component.get();
    Node* n = e.node.get();
    BodyEntry* target = nullptr;
    if (Body2D* owner = n->getComponentInParent<Body2D>()) {
      destroyOwnBody(e);
      target = liveEntryFor(owner);
    } else {
      if (!e.own) {
        e.own = std::make_unique<BodyEntry>();
        e.own->node = n;
        if (!createBody(*e.own, n)) e.own.reset();
      }
      target = e.own.get();
    }
    if (!target || !target->body || !target->node) {
      // Its body is out (disabled or not made): the shape leaves without exits.
      clearFixtures(e, ContactBook::Ending::Silent);
      book.forget(e.serial);
      e.body = target;
      return;
    }
    if (target != e.body) {
      clearFixtures(e, ContactBook::Ending::Rebuild);
      e.body = target;
    }
    Pose p = poseOf(target->node.get());
    Affine2 frame = Affine2::trs(p.position, p.degrees, {1, 1}).inverse() * n->worldMatrix();
    if (e.built && e.builtVersion == c->version() && nearlyEqual(frame, e.builtFrame)) return;
    clearFixtures(e, ContactBook::Ending::Rebuild);
    buildFixtures(e, c, frame);
  }

  /// Moves the body to its node when code or a tween moved the node.
  void followNode(BodyEntry& b) {
    Node* n = b.node.get();
    if (!n || !b.body) return;
    Pose p = poseOf(n);
    if (!b.hasLast || !(p == b.last)) {
      b.last = p;
      b.hasLast = true;
      if (finite(p.position) && std::isfinite(p.degrees)) {
        b.body->SetTransform(toB2(p.position), p.degrees * kDegToRad);
        b.body->SetAwake(true);
      }
    }
    b.heldPosition = b.body->GetPosition();
    b.heldAngle = b.body->GetAngle();
  }

  void sync() {
    if (stepping) return;
    for (auto it = colliders.begin(); it != colliders.end();) {
      ColliderEntry& e = *it->second;
      if (e.removed || !e.component || !e.node) {
        dropCollider(e);
        it = colliders.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = bodies.begin(); it != bodies.end();) {
      BodyEntry& b = *it->second;
      if (b.removed || !b.component || !b.node) {
        dropBody(b);
        it = bodies.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& [serial, b] : bodies) {
      if (!b->body) createBody(*b, b->node.get());
      if (b->body) applyChanges(*b);
    }
    for (auto& [serial, c] : colliders) syncCollider(*c);
    for (auto& [serial, b] : bodies)
      if (b->massDirty) applyMass(*b);
    for (auto& [serial, b] : bodies) followNode(*b);
    for (auto& [serial, c] : colliders)
      if (c->own) followNode(*c->own);
  }

  // --- stepping ---------------------------------------------------------------------------

  void applyForces() {
    for (auto& [serial, b] : bodies) {
      Body2D* c = b->component.get();
      if (!c) continue;
      Vec2 force = c->link_.pendingForce, impulse = c->link_.pendingImpulse;
      c->link_.pendingForce = {};
      c->link_.pendingImpulse = {};
      if (!b->body || b->body->GetType() != b2_dynamicBody || !b->body->IsEnabled()) continue;
      if (force.x != 0 || force.y != 0) b->body->ApplyForceToCenter(toB2(force), true);
      if (impulse.x != 0 || impulse.y != 0)
        b->body->ApplyLinearImpulseToCenter(toB2(impulse), true);
    }
  }

  void writeBack() {
    for (auto& [serial, b] : bodies) {
      Body2D* c = b->component.get();
      Node* n = b->node.get();
      b2Body* body = b->body;
      if (!c || !n || !body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
      b2Vec2 pos = body->GetPosition();
      float angle = body->GetAngle();
      b2Vec2 v = body->GetLinearVelocity();
      bool fx = hasFlag(c->constraints_, Constraints::FreezePositionX);
      bool fy = hasFlag(c->constraints_, Constraints::FreezePositionY);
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
      bool moved = pos.x != b->heldPosition.x || pos.y != b->heldPosition.y;
      bool turned = angle != b->heldAngle;
      if (!moved && !turned) continue;
      if (moved) n->setPosition({pos.x, pos.y, n->position().z});
      if (turned) {
        Vec3 e = n->eulerAngles();
        n->setEulerAngles({e.x, e.y, angle * kRadToDeg});
      }
      b->last = poseOf(n);
      b->heldPosition = pos;
      b->heldAngle = angle;
    }
  }

  struct Side {
    Ref<Node> node;
    Ref<Node> bodyNode;
  };
  Side sideOf(uint32_t serial) {
    auto it = colliders.find(serial);
    if (it == colliders.end()) return {};
    ColliderEntry& e = *it->second;
    Side s{e.node, e.node};
    if (e.body && e.body->node) s.bodyNode = e.body->node;
    return s;
  }

  /// Every component of `target` hears about `other`; a callback may deactivate, destroy or
  /// even remove either node, so both are checked before each call.
  static void call(const Ref<Node>& target, const Ref<Node>& other, bool enter, bool trigger) {
    Node* t = target.get();
    if (!t || !other || !t->activeInHierarchy() || t->destroyPending()) return;
    std::vector<Ref<Component>> receivers;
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

  void deliver(const std::vector<ContactBook::Event>& events) {
    struct Resolved {
      ContactBook::Event event;
      Side a, b;
    };
    std::vector<Resolved> list;
    for (auto& ev : events) list.push_back({ev, sideOf(ev.a), sideOf(ev.b)});
    for (auto& r : list) {
      if (!r.a.node || !r.b.node) continue;
      bool enter = r.event.enter, trigger = r.event.trigger;
      call(r.a.node, r.b.node, enter, trigger);
      if (!(r.a.bodyNode == r.a.node)) call(r.a.bodyNode, r.b.node, enter, trigger);
      call(r.b.node, r.a.node, enter, trigger);
      if (!(r.b.bodyNode == r.b.node)) call(r.b.bodyNode, r.a.node, enter, trigger);
    }
  }

  void substep(bool first) {
    sync();
    if (first) applyForces();
    stepping = true;
    world.Step(kStep, kVelocityIterations, kPositionIterations);
    stepping = false;
    writeBack();
    book.settle();
    deliver(book.takeEvents());
  }

  // --- queries ----------------------------------------------------------------------------

  int orderOf(Node* n) const { return sortingOrder && n ? sortingOrder(n) : 0; }

  /// Drawn on top first, then newest first.
  bool drawnAbove(Collider2D* x, Collider2D* y) const {
    int ox = orderOf(x->node()), oy = orderOf(y->node());
    if (ox != oy) return ox > oy;
    return x->creationOrder() > y->creationOrder();
  }

  std::vector<ColliderEntry*> entriesAt(Vec2 point) {
    struct Query : b2QueryCallback {
      b2Vec2 p;
      std::vector<ColliderEntry*> found;
      bool ReportFixture(b2Fixture* f) override {
        if (!f->TestPoint(p)) return true;
        ColliderEntry* e = entryOf(f);
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return true;
      }
    } q;
    q.p = toB2(point);
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
    std::erase_if(q.found, [](ColliderEntry* e) { return !e->component || !e->node; });
    return q.found;
  }
};

// --- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void registerPhysicsComponents() {
  registry::add<Body2D>();
  registry::add<BoxCollider2D>();
  registry::add<CircleCollider2D>();
  registry::add<PolygonCollider2D>();
  registry::add<EdgeCollider2D>();
}

PhysicsWorld* PhysicsWorld::install(World& world) {
  if (auto* existing = world.system<PhysicsWorld>()) return existing;
  registerPhysicsComponents();
  auto* pw = world.addSystem(Stage::Physics, std::make_unique<PhysicsWorld>());
  world.addSystem(Stage::Pointer, std::make_unique<ColliderPointerSystem>(world, *pw));
  world.forEachNode([pw](Node* n) {
    if (!n->activeInHierarchy() || n->destroyPending()) return;
    for (auto& c : n->components()) {
      if (!c->enabled()) continue;
      if (auto* b = dynamic_cast<Body2D*>(c.get()))
        pw->track(b);
      else if (auto* col = dynamic_cast<Collider2D*>(c.get()))
        pw->track(col);
    }
  });
  return pw;
}

PhysicsWorld* PhysicsWorld::current() {
  return World::exists() ? World::current().system<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::step(const FrameClock& clock) {
  float dt = std::clamp(clock.deltaTime, 0.0f, kMaxFrameTime);
  impl_->accumulator += dt;
  bool first = true;
  while (impl_->accumulator + 1e-7 >= double(kStep)) {
    impl_->accumulator -= double(kStep);
    impl_->substep(first);
    first = false;
  }
  if (impl_->accumulator < 0) impl_->accumulator = 0;
}

void PhysicsWorld::onNodeDestroyed(Node* node) {
  for (auto& c : node->components()) {
    if (auto* b = dynamic_cast<Body2D*>(c.get()))
      untrack(b);
    else if (auto* col = dynamic_cast<Collider2D*>(c.get()))
      untrack(col);
  }
}

Vec2 PhysicsWorld::gravity() const {
  return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
  if (!finite(gravity)) return log::error("Physics: gravity must be finite");
  impl_->world.SetGravity(toB2(gravity));
}

void PhysicsWorld::setSortingOrderProvider(std::function<int(Node*)> provider) {
  impl_->sortingOrder = std::move(provider);
}

int PhysicsWorld::sortingOrder(Node* node) const {
  return impl_->orderOf(node);
}

std::vector<Collider2D*> PhysicsWorld::overlapPointAll(Vec2 point) {
  std::vector<Collider2D*> out;
  if (!finite(point)) {
    log::error("Physics: point query at a point that is not finite");
    return out;
  }
  impl_->sync();
  for (ColliderEntry* e : impl_->entriesAt(point)) out.push_back(e->component.get());
  std::sort(out.begin(), out.end(),
            [this](Collider2D* x, Collider2D* y) { return impl_->drawnAbove(x, y); });
  return out;
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point) {
  auto all = overlapPointAll(point);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance) {
  std::vector<RaycastHit2D> hits;
  if (!finite(origin) || !finite(direction) || std::isnan(distance)) {
    log::error("Physics: ray cast with a value that is not a number");
    return hits;
  }
  for (Collider2D* c : overlapPointAll(origin)) hits.push_back({c, c->node(), origin, {}, 0});
  float len = direction.length();
  if (len < 1e-6f || !(distance > 0)) return hits;
  Vec2 dir = direction * (1.0f / len);
  float reach = std::min(distance, 1e6f);
  if (reach < 1e-6f) return hits;
  struct Cast : b2RayCastCallback {
    std::unordered_map<ColliderEntry*, RaycastHit2D> nearest;
    float reach = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      ColliderEntry* e = Impl::entryOf(f);
      float d = fraction * reach;
      auto it = nearest.find(e);
      if (it == nearest.end() || d < it->second.distance)
        nearest[e] = {e->component.get(), e->node.get(), fromB2(point), fromB2(normal), d};
      return 1;  // keep going: every collider along the ray
    }
  } cast;
  cast.reach = reach;
  impl_->world.RayCast(&cast, toB2(origin), toB2(origin + dir * reach));
  for (auto& [e, hit] : cast.nearest) {
    if (!hit.collider || !hit.node) continue;
    bool inside = std::any_of(hits.begin(), hits.end(),
                              [&](const RaycastHit2D& h) { return h.collider == hit.collider; });
    if (!inside) hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [this](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return impl_->drawnAbove(x.collider, y.collider);
  });
  return hits;
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance) {
  auto hits = raycastAll(origin, direction, distance);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

size_t PhysicsWorld::bodyCount() {
  impl_->sync();
  return size_t(impl_->world.GetBodyCount());
}

void PhysicsWorld::track(Body2D* body) {
  if (!body || !body->node()) return;
  auto it = impl_->bodies.find(body->link_.serial);
  if (it != impl_->bodies.end() && it->second->component.get() == body) {
    it->second->removed = false;
    return;
  }
  auto e = std::make_unique<BodyEntry>();
  e->serial = impl_->nextSerial++;
  e->component = body;
  e->node = body->node();
  body->link_.serial = e->serial;
  impl_->bodies.emplace(e->serial, std::move(e));
}

void PhysicsWorld::untrack(Body2D* body) {
  if (!body) return;
  auto it = impl_->bodies.find(body->link_.serial);
  if (it != impl_->bodies.end() && it->second->component.get() == body) it->second->removed = true;
}

void PhysicsWorld::track(Collider2D* collider) {
  if (!collider || !collider->node()) return;
  auto it = impl_->colliders.find(collider->link_.serial);
  if (it != impl_->colliders.end() && it->second->component.get() == collider) {
    it->second->removed = false;
    return;
  }
  auto e = std::make_unique<ColliderEntry>();
  e->serial = impl_->nextSerial++;
  e->component = collider;
  e->node = collider->node();
  collider->link_.serial = e->serial;
  impl_->colliders.emplace(e->serial, std::move(e));
}

void PhysicsWorld::untrack(Collider2D* collider) {
  if (!collider) return;
  auto it = impl_->colliders.find(collider->link_.serial);
  if (it != impl_->colliders.end() && it->second->component.get() == collider)
    it->second->removed = true;
}

}  // namespace fl
