/*
 * Holds the settings that collider shapes share and tells the current PhysicsWorld, if there is
 * one, when a collider comes or goes. Setters that store a value call changed(), which moves
 * version() on. Loading reads the shared fields first, then the shape's own through loadShape().
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/field_reading.h"
#include "engine/physics/physics_world.h"

namespace fl {

namespace {
uint64_t g_nextCreationOrder = 1;
}  // namespace

Collider2D::Collider2D() : creationOrder_(g_nextCreationOrder++) {}

// Copies the settings but takes a new creation number; version_ and link_ are left out, so they
// start from their defaults.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      offset_(other.offset_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      creationOrder_(g_nextCreationOrder++) {}

void Collider2D::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  changed();
}

void Collider2D::setOffset(Vec2 offset) {
  if (!finite(offset)) return fields::error(*this, "offset must be finite");
  offset_ = offset;
  changed();
}

void Collider2D::setFriction(float friction) {
  // Negated so that NaN, which fails the comparison, is refused too.
  if (!(friction >= 0) || !std::isfinite(friction))
    return fields::error(*this, "friction must be at least 0");
  friction_ = friction;
  changed();
}

void Collider2D::setBounciness(float bounciness) {
  if (!(bounciness >= 0) || !std::isfinite(bounciness))
    return fields::error(*this, "bounciness must be at least 0");
  bounciness_ = bounciness;
  changed();
}

Body2D* Collider2D::attachedBody() const {
  // Looked up on each call, so the answer follows reparenting; null without a node.
  return node() ? node()->getComponentInParent<Body2D>() : nullptr;
}

void Collider2D::load(const Fields& f) {
  fields::readBool(f, "isTrigger", *this, isTrigger_);
  fields::readVec2(f, "offset", *this, offset_);
  fields::readFloat(f, "friction", *this, friction_, 0);
  fields::readFloat(f, "bounciness", *this, bounciness_, 0);
  loadShape(f);
  // Runs once for the whole load, even if no field was read.
  changed();
}

void Collider2D::describe(DumpInfo& info) const {
  if (isTrigger_) info.extra["isTrigger"] = "True";
}

void Collider2D::onEnable() {
  if (auto* pw = PhysicsWorld::current()) pw->track(this);
}

void Collider2D::onDisable() {
  if (auto* pw = PhysicsWorld::current()) pw->untrack(this);
}

void Collider2D::onDestroy() {
  if (auto* pw = PhysicsWorld::current()) pw->untrack(this);
}

}  // namespace fl
