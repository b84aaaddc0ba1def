/*
 * Feeds frame time to a Box2D world in fixed steps, keeps lists of tracked bodies and colliders,
 * and answers point and ray queries. Components come in through track and leave through untrack,
 * which only edit the entry lists and raise flags; Impl::sync turns these into Box2D bodies and
 * fixtures. Each substep syncs first and the queries sync before they read, so both work on the
 * same up-to-date world. An entry is found by the serial kept in the component's link_, then
 * confirmed by comparing the component pointer.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_pointer_system.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/polygon_collider_2d.h"

namespace fl {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
  // From here on Box2D calls BeginContact, EndContact and PreSolve on this object, during Step and
  // also when sync destroys fixtures that are touching.
  world.SetContactListener(this);
  world.SetAllowSleeping(false);
}

// Ordering for the sorts: the higher sorting order comes first, the newer collider on a tie.
// Orders 2, 0, 0 with creation numbers 5, 6, 9 come out as 5, 9, 6.
bool PhysicsWorld::Impl::drawnAbove(Collider2D* x, Collider2D* y) const {
  int ox = orderOf(x->node()), oy = orderOf(y->node());
  if (ox != oy) return ox > oy;
  return x->creationOrder() > y->creationOrder();
}

std::vector<ColliderEntry*> PhysicsWorld::Impl::entriesAt(Vec2 point) {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<ColliderEntry*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(p)) return true;
      ColliderEntry* e = entryOf(f);
      // A collider built from several pieces reports each fixture that holds the point, so its
      // entry is added once.
      if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
      return true;
    }
  } q;
  q.p = toB2(point);
  b2AABB box;
  // The box, 0.0002 wide, only gathers candidates; TestPoint decides exactly, so the margin adds
  // no false hits.
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  world.QueryAABB(&q, box);
  std::erase_if(q.found, [](ColliderEntry* e) { return !e->component || !e->node; });
  return q.found;
}

// --- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares the type.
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
  // The 1e-7 absorbs rounding. kStep as a float lies slightly above 1/60, so a 0.25 s frame has
  // about 0.01666665 left after 14 steps, just under kStep. The slack lets step 15 run; that
  // leaves about -1.3e-8, which is set to 0 after the loop.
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
  // overlapPointAll also syncs, so the RayCast below needs no sync of its own.
  for (Collider2D* c : overlapPointAll(origin)) hits.push_back({c, c->node(), origin, {}, 0});
  float len = direction.length();
  if (len < 1e-6f || !(distance > 0)) return hits;
  Vec2 dir = direction * (1.0f / len);
  // An infinite distance gets past the checks above and is cut here, so that the ray has a finite
  // end point.
  float reach = std::min(distance, 1e6f);
  if (reach < 1e-6f) return hits;
  struct Cast : b2RayCastCallback {
    std::unordered_map<ColliderEntry*, RaycastHit2D> nearest;
    float reach = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      ColliderEntry* e = Impl::entryOf(f);
      // The fraction runs from 0 to 1 along the cast segment. Direction (3, 4) becomes (0.6, 0.8),
      // and with a distance of 10 a fraction of 0.25 is 2.5 units.
      float d = fraction * reach;
      auto it = nearest.find(e);
      if (it == nearest.end() || d < it->second.distance)
        nearest[e] = {e->component.get(), e->node.get(), fromB2(point), fromB2(normal), d};
      return 1;  // keep going: every collider along the ray
    }
  } cast;
  cast.reach = reach;
  impl_->world.RayCast(&cast, toB2(origin), toB2(origin + dir * reach));
  for (auto& entry : cast.nearest) {
    const RaycastHit2D& hit = entry.second;
    if (!hit.collider || !hit.node) continue;
    const auto* collider = hit.collider;  // a lambda may not name a structured binding on clang 14
    // A ray that starts in one piece of a collider can still hit another piece of it; the entry at
    // distance 0 already stands for that collider.
    bool inside = std::any_of(hits.begin(), hits.end(),
                              [&](const RaycastHit2D& h) { return h.collider == collider; });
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
  BodyEntry* found = Impl::findSerial(impl_->bodies, body->link_.serial);
  if (found && found->component.get() == body) {
    // Enabled again before a sync swept it out: clearing the mark keeps the entry and its Box2D
    // body.
    found->removed = false;
    return;
  }
  impl_->bodiesPending = true;
  // A new body may take over colliders that now hang on an implicit static body or on a body
  // further up, so the colliders are looked at again too.
  impl_->collidersCurrent = false;
  for (auto& owned : body->node()->components()) {
    const Component& other = *owned;
    // Two bodies on one node write to the same transform. The flag stops writeBack from vouching
    // for the poses, so the next sync compares them with the nodes.
    if (&other != body && typeid(other) == typeid(Body2D)) impl_->sharedBodyNodes = true;
  }
  auto e = std::make_unique<BodyEntry>();
  e->serial = impl_->nextSerial++;
  e->component = body;
  e->node = body->node();
  body->link_.serial = e->serial;
  impl_->bodies.push_back(std::move(e));
}

// Only marks the entry. Impl::sweep destroys the Box2D body at the next sync, so a contact
// callback that calls this does not pull entries out from under the delivery.
void PhysicsWorld::untrack(Body2D* body) {
  if (!body) return;
  BodyEntry* found = Impl::findSerial(impl_->bodies, body->link_.serial);
  if (found && found->component.get() == body) {
    found->removed = true;
    impl_->untracked = true;
  }
}

void PhysicsWorld::track(Collider2D* collider) {
  if (!collider || !collider->node()) return;
  ColliderEntry* found = Impl::findSerial(impl_->colliders, collider->link_.serial);
  if (found && found->component.get() == collider) {
    found->removed = false;
    return;
  }
  impl_->collidersCurrent = false;
  auto e = std::make_unique<ColliderEntry>();
  // Bodies and colliders draw from one counter, and appending keeps each list in ascending serial
  // order.
  e->serial = impl_->nextSerial++;
  e->component = collider;
  e->node = collider->node();
  collider->link_.serial = e->serial;
  impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::untrack(Collider2D* collider) {
  if (!collider) return;
  ColliderEntry* found = Impl::findSerial(impl_->colliders, collider->link_.serial);
  if (found && found->component.get() == collider) {
    found->removed = true;
    impl_->untracked = true;
  }
}

}  // namespace fl
