#pragma once
// The inside of PhysicsWorld, shared by its source files only: the bookkeeping of bodies and
// colliders beside their Box2D counterparts. Never include it outside engine/physics.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_book.h"
#include "engine/physics/physics_world.h"

namespace fl {
namespace physics_detail {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadToDeg = 1.0f / kDegToRad;
/// The simulation's mass of a fully frozen body: free bodies cannot move it.
constexpr float kFrozenMass = 1e6f;
/// A b2Body's user data: whether its component freezes every axis, as of the last sync.
constexpr uintptr_t kMovedByContacts = 0, kFrozenAll = 1;

inline b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}

inline b2BodyType toB2(BodyType t) {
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

inline Pose poseOf(const Node* n) {
  return {n->position().xy(), n->eulerAngles().z};
}

/// The newest transform stamp of the node and its parents: what was derived from the node's
/// world transform when the stamp clock read `seen` still holds while this is not above it.
inline uint64_t newestTransformStamp(const Node* n) {
  uint64_t s = 0;
  for (; n; n = n->parent()) s = std::max(s, n->transformStamp());
  return s;
}
/// The same for scale, folds, parents and components along the chain.
inline uint64_t newestShapeStamp(const Node* n) {
  uint64_t s = 0;
  for (; n; n = n->parent()) s = std::max(s, n->shapeStamp());
  return s;
}

inline bool nearlyEqual(const Affine2& m, const Affine2& n) {
  auto close = [](float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b)));
  };
  return close(m.a, n.a) && close(m.b, n.b) && close(m.c, n.c) && close(m.d, n.d) &&
         close(m.tx, n.tx) && close(m.ty, n.ty);
}

/// One b2Body: a Body2D's, or the implicit static body of a collider without one.
struct BodyEntry {
  uint32_t serial = 0;
  Ref<Body2D> component;  // null for an implicit body
  Ref<Node> node;         // the node the body follows
  b2Body* body = nullptr;
  bool removed = false;
  bool massDirty = true;
  bool hasLast = false;
  bool forcesPending = false;  // the component was given forces since they were last applied
  Pose last;                   // the node's pose when last synced in or written back
  uint64_t lastStamp = 0;      // the stamp clock when `last` was read (0: never)
  b2Vec2 heldPosition;         // the body's pose since sync-in or write-back: frozen axes keep it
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
  /// The stamp clock when the shape was last found current on its body's own node, its frame
  /// even (0: not so): until the node or a parent changes scale, folds, parent or components,
  /// the shape and its body stay as they are.
  uint64_t currentStamp = 0;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl : b2ContactListener {
  using BodyEntry = physics_detail::BodyEntry;
  using ColliderEntry = physics_detail::ColliderEntry;

  b2World world{b2Vec2(0, -9.81f)};
  // Oldest first: serials only grow, so both lists stay in serial order.
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  uint32_t nextSerial = 1;
  // The lists hold no entry to drop while nothing was untracked and no object died since the
  // last sweep.
  bool untracked = false;
  uint64_t sweptRetired = ~uint64_t(0);
  // The bodies need no look while no body changed (Body2D's count) and every entry has its
  // b2Body.
  bool bodiesPending = true;
  uint64_t bodyChangesSeen = 0;
  bool forcesPending = false;  // some entry has forcesPending
  // The bodies follow their nodes without a look while every pose was current at the last
  // look (or the write-back after it) and no node's transform changed since. The write-back
  // vouches for its own writes only when every node it wrote is top-level without children
  // and no node carries two bodies.
  bool posesCurrent = false;
  uint64_t posesLookedAt = 0;
  bool sharedBodyNodes = false;  // some node carries two bodies (never cleared)
  // The colliders need no look while every one was current at the last look, no collider
  // changed (Collider2D's count) and no node's shape changed since.
  bool collidersCurrent = false;
  uint64_t colliderChangesSeen = 0;
  uint64_t collidersLookedAt = 0;
  ContactBook book;
  ContactBook::Ending ending = ContactBook::Ending::Live;
  bool stepping = false;
  double accumulator = 0;
  std::function<int(Node*)> sortingOrder;

  Impl();
  ~Impl() override { world.SetContactListener(nullptr); }
  static ColliderEntry* entryOf(b2Fixture* f) {
    return reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
  }
  /// The entry of that serial in `list`, or null.
  template <class Entry>
  static Entry* findSerial(const std::vector<std::unique_ptr<Entry>>& list, uint32_t serial) {
    auto it = std::lower_bound(list.begin(), list.end(), serial,
                               [](const auto& e, uint32_t s) { return e->serial < s; });
    return it != list.end() && (*it)->serial == serial ? it->get() : nullptr;
  }

  // Contacts, heard from the simulation (physics_world_step.cpp).
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  /// Two sides that contacts may not move (static, kinematic or fully frozen) are never
  /// pushed apart: the solver would shift a frozen body inside the step, and the contacts found
  /// there (a wall beside it) would be reported although its shape never reached them.
  void PreSolve(b2Contact* c, const b2Manifold*) override;
  static bool movedByContacts(b2Body* body);

  // Taking in new, changed and removed bodies and colliders (physics_world_sync.cpp).
  BodyEntry* liveEntryFor(Body2D* b);
  void clearFixtures(ColliderEntry& e, ContactBook::Ending how);
  void destroyOwnBody(ColliderEntry& e);
  void dropCollider(ColliderEntry& e);
  void dropBody(BodyEntry& b);
  b2Body* createBody(BodyEntry& b, Node* n);
  void applyChanges(BodyEntry& b);
  /// The Body2D's mass whatever the collider areas; inertia scaled from the shapes.
  void applyMass(BodyEntry& b);
  void buildFixtures(ColliderEntry& e, Collider2D* c, const Affine2& frame);
  void syncCollider(ColliderEntry& e);
  /// Moves the body to its node when code or a tween moved the node.
  void followNode(BodyEntry& b);
  /// Drops the entries whose component or node is gone or that were untracked.
  void sweep();
  void sync();

  // Stepping and delivering contacts (physics_world_step.cpp).
  void applyForces();
  void writeBack();
  struct Side {
    Ref<Node> node;
    Ref<Node> bodyNode;
  };
  Side sideOf(uint32_t serial);
  /// Every component of `target` hears about `other`; a callback may deactivate, destroy or
  /// even remove either node, so both are checked before each call.
  void call(const Ref<Node>& target, const Ref<Node>& other, bool enter, bool trigger);
  /// Delivers `events`. Deliveries never nest (a callback cannot step the physics).
  void deliver();
  struct Resolved {
    ContactBook::Event event;
    Side a, b;
  };
  // Kept from step to step, so delivering allocates nothing once they have grown.
  std::vector<ContactBook::Event> events;
  std::vector<Resolved> resolved;
  std::vector<Ref<Component>> receivers;
  void substep(bool first);

  // Queries (physics_world.cpp).
  int orderOf(Node* n) const { return sortingOrder && n ? sortingOrder(n) : 0; }
  /// Drawn on top first, then newest first.
  bool drawnAbove(Collider2D* x, Collider2D* y) const;
  std::vector<ColliderEntry*> entriesAt(Vec2 point);
};

}  // namespace fl
