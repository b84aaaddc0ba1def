// PhysicsWorld::sweepBody: a body's shapes cast along a straight move against the scene.
#include <box2d/b2_distance.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_impl.h"

namespace fl {

using physics_detail::fromB2;
using physics_detail::toB2;
using BodyEntry = physics_detail::BodyEntry;
using ColliderEntry = physics_detail::ColliderEntry;

// Casts each shape of the body along the move and keeps the earliest meeting per collider. The
// body itself stays where it is in the Box2D world; only the two transforms describe the move.
std::vector<SweepHit2D> PhysicsWorld::sweepBody(Body2D* body, Vec2 from, Vec2 to) {
  std::vector<SweepHit2D> hits;
  if (!body) return hits;
  if (!finite(from) || !finite(to)) {
    log::error("Physics: sweep with a value that is not a number");
    return hits;
  }
  impl_->sync();
  BodyEntry* entry = impl_->liveEntryFor(body);
  b2Body* mover = entry ? entry->body : nullptr;
  Vec2 move = to - from;
  // An untracked body, one not made yet and a move shorter than 1e-6 all give an empty list.
  if (!mover || move.length() < 1e-6f) return hits;
  b2Transform start(toB2(from), b2Rot(mover->GetAngle()));
  b2Transform end(toB2(to), b2Rot(mover->GetAngle()));

  std::unordered_map<ColliderEntry*, SweepHit2D> nearest;
  for (b2Fixture* mine = mover->GetFixtureList(); mine; mine = mine->GetNext()) {
    const b2Shape* shape = mine->GetShape();
    ColliderEntry* own = Impl::entryOf(mine);
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB a, b;
      shape->ComputeAABB(&a, start, child);
      shape->ComputeAABB(&b, end, child);
      b2AABB swept;
      // The box around both ends covers the whole path, and more when it slants: a 1 x 1 box going
      // from (0, 0) to (10, 10) searches 11 x 11. The cast sorts out the extra candidates.
      swept.Combine(a, b);
      struct Candidates : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
          found.push_back(f);
          return true;
        }
      } candidates;
      impl_->world.QueryAABB(&candidates, swept);
      b2DistanceProxy moving;
      moving.Set(shape, child);
      for (b2Fixture* other : candidates.found) {
        if (other->GetBody() == mover) continue;
        ColliderEntry* met = Impl::entryOf(other);
        if (!met || !met->component || !met->node) continue;
        const b2Shape* otherShape = other->GetShape();
        const b2Transform& at = other->GetBody()->GetTransform();
        for (int32 k = 0; k < otherShape->GetChildCount(); ++k) {
          // Two pieces that overlap at the start have no first touch to report.
          if (b2TestOverlap(otherShape, k, shape, child, at, start)) continue;
          b2ShapeCastInput in;
          in.proxyA.Set(otherShape, k);
          in.proxyB = moving;
          in.transformA = at;
          in.transformB = start;
          // The other shape stands still as A while the body's shape travels as B, so lambda is
          // the part of `move` covered: 0.25 of a move of 8 means they touch after 2 units.
          in.translationB = toB2(move);
          b2ShapeCastOutput out;
          if (!b2ShapeCast(&out, &in) || out.lambda > 1) continue;
          auto it = nearest.find(met);
          if (it != nearest.end() && it->second.fraction <= out.lambda) continue;
          nearest[met] = {met->component.get(),
                          met->node.get(),
                          own ? own->component.get() : nullptr,
                          fromB2(out.point),
                          out.lambda,
                          b2TestOverlap(otherShape, k, shape, child, at, end)};
        }
      }
    }
  }
  for (auto& [e, hit] : nearest) hits.push_back(hit);
  // The map has no fixed order, so equal fractions are settled by drawnAbove.
  std::sort(hits.begin(), hits.end(), [this](const SweepHit2D& x, const SweepHit2D& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return impl_->drawnAbove(x.collider, y.collider);
  });
  return hits;
}

}  // namespace fl
