/*
 * Holds a body's settings and motion and hands changes to the physics world without calling it
 * directly. Setters check the value, store it and mark a dirty bit, which also advances a counter
 * shared by all bodies; the world takes the changes in later. Loading writes the members itself
 * and advances only the counter, leaving the dirty bits alone. Refused input is reported and the
 * old value stays. The enable, disable and destroy callbacks enter the body in the current physics
 * world or take it out.
 */
#include "engine/physics/body_2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/physics/field_reading.h"
#include "engine/physics/physics_world.h"

namespace fl {

namespace {

// Ignores case. Sizes are compared first because std::equal reads as many characters from b as a
// has. The casts are needed since std::tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct ConstraintName {
  const char* name;
  Constraints value;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", Constraints::None},
    {"FreezePositionX", Constraints::FreezePositionX},
    {"FreezePositionY", Constraints::FreezePositionY},
    {"FreezePosition", Constraints::FreezePosition},
    {"FreezeRotation", Constraints::FreezeRotation},
    {"FreezeAll", Constraints::FreezeAll},
};

// Leaves out untouched when the name is unknown.
bool constraintByName(std::string_view name, Constraints& out) {
  for (auto& c : kConstraintNames)
    if (sameName(name, c.name)) {
      out = c.value;
      return true;
    }
  return false;
}

}  // namespace

const char* toString(BodyType type) {
  switch (type) {
    case BodyType::Dynamic:
      return "Dynamic";
    case BodyType::Kinematic:
      return "Kinematic";
    case BodyType::Static:
      return "Static";
  }
  return "Dynamic";
}

void Body2D::setBodyType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  // Clears the stored motion too, so the getters read zero and a later change back to Dynamic does
  // not bring the old speed back.
  if (type == BodyType::Static) {
    velocity_ = {};
    angularVelocity_ = 0;
  }
  markDirty(kTypeDirty);
}

void Body2D::setGravityScale(float scale) {
  if (!std::isfinite(scale)) return fields::error(*this, "gravity scale must be a number");
  gravityScale_ = scale;
  markDirty(kGravityDirty);
}

void Body2D::setConstraints(Constraints constraints) {
  // Drops bits outside the three known ones: 13 & 7 = 5, which is FreezePositionX with
  // FreezeRotation.
  constraints_ = Constraints(uint8_t(constraints) & uint8_t(Constraints::FreezeAll));
  markDirty(kConstraintsDirty);
}

void Body2D::setVelocity(Vec2 velocity) {
  if (!finite(velocity)) return fields::error(*this, "velocity must be finite");
  velocity_ = velocity;
  markDirty(kVelocityDirty);
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond))
    return fields::error(*this, "angular velocity must be finite");
  angularVelocity_ = degreesPerSecond;
  markDirty(kAngularVelocityDirty);
}

void Body2D::setMass(float kilograms) {
  // Must come before the clamp: std::max would return a NaN first argument unchanged. Zero and
  // negative masses are not refused but raised to 0.0001.
  if (!std::isfinite(kilograms)) return fields::error(*this, "mass must be a number");
  mass_ = std::max(kilograms, 0.0001f);
  markDirty(kMassDirty);
}

void Body2D::setLinearDamping(float damping) {
  // Written as a negation so that NaN, which fails every comparison, is refused as well; isfinite
  // then catches infinity.
  if (!(damping >= 0) || !std::isfinite(damping))
    return fields::error(*this, "linear damping must be at least 0");
  linearDamping_ = damping;
  markDirty(kDampingDirty);
}

void Body2D::setAngularDamping(float damping) {
  if (!(damping >= 0) || !std::isfinite(damping))
    return fields::error(*this, "angular damping must be at least 0");
  angularDamping_ = damping;
  markDirty(kDampingDirty);
}

void Body2D::setSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  markDirty(kSimulatedDirty);
}

// Forces and impulses add up in separate sums: (1, 0) and then (2, 0) in the same mode leave (3,
// 0) pending. The body's type is not looked at here.
void Body2D::addForce(Vec2 force, ForceMode mode) {
  if (!finite(force)) return fields::error(*this, "force must be finite");
  if (mode == ForceMode::Force)
    link_.pendingForce = link_.pendingForce + force;
  else
    link_.pendingImpulse = link_.pendingImpulse + force;
  markDirty(kForceDirty);
}

void Body2D::load(const Fields& f) {
  ++changes_;  // a body loaded while taking part is read again
  if (f.has("bodyType")) {
    // Parsing without exceptions: malformed text gives a discarded value, which matches no branch
    // below and ends as the error.
    auto j = nlohmann::json::parse(f.getJson("bodyType"), nullptr, false);
    bool ok = true;
    if (j.is_string() && sameName(j.get<std::string>(), "Dynamic"))
      type_ = BodyType::Dynamic;
    else if (j.is_string() && sameName(j.get<std::string>(), "Kinematic"))
      type_ = BodyType::Kinematic;
    else if (j.is_string() && sameName(j.get<std::string>(), "Static"))
      type_ = BodyType::Static;
    else if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2)
      type_ = BodyType(j.get<int>());
    else
      ok = false;
    if (!ok) fields::error(*this, "unknown \"bodyType\" " + f.getJson("bodyType") + "; kept");
  }
  fields::readFloat(f, "gravityScale", *this, gravityScale_);
  // The setter's lower bound is repeated here because load writes the member directly.
  if (fields::readFloat(f, "mass", *this, mass_, 0)) mass_ = std::max(mass_, 0.0001f);
  fields::readFloat(f, "linearDamping", *this, linearDamping_, 0);
  fields::readFloat(f, "angularDamping", *this, angularDamping_, 0);
  fields::readBool(f, "simulated", *this, simulated_);
  fields::readVec2(f, "velocity", *this, velocity_);
  fields::readFloat(f, "angularVelocity", *this, angularVelocity_);
  if (f.has("constraints")) {
    auto j = nlohmann::json::parse(f.getJson("constraints"), nullptr, false);
    // Collected apart from constraints_, so a bad entry halfway through a list cannot leave a
    // partial result.
    Constraints c = Constraints::None;
    bool ok = true;
    if (j.is_string()) {
      ok = constraintByName(j.get<std::string>(), c);
    } else if (j.is_number_integer()) {
      int bits = j.get<int>();
      // Stricter than setConstraints: 8 is refused here instead of being masked to 0.
      ok = bits >= 0 && bits <= int(Constraints::FreezeAll);
      c = Constraints(bits & int(Constraints::FreezeAll));
    } else if (j.is_array()) {
      // The names are combined: FreezePositionX and FreezeRotation give 1 | 4 = 5. One unknown
      // entry refuses the whole list, while an empty list means None.
      for (auto& e : j) {
        Constraints one;
        if (!e.is_string() || !constraintByName(e.get<std::string>(), one))
          ok = false;
        else
          c = c | one;
      }
    } else {
      ok = false;
    }
    if (ok)
      constraints_ = c;
    else
      fields::error(*this, "unknown \"constraints\" " + f.getJson("constraints") + "; kept");
  }
}

void Body2D::describe(DumpInfo& info) const {
  info.extra["bodyType"] = toString(type_);
}

// Without a current physics world the body is simply not tracked; nothing here tries again later.
void Body2D::onEnable() {
  if (auto* pw = PhysicsWorld::current()) pw->track(this);
}

void Body2D::onDisable() {
  if (auto* pw = PhysicsWorld::current()) pw->untrack(this);
}

void Body2D::onDestroy() {
  if (auto* pw = PhysicsWorld::current()) pw->untrack(this);
}

}  // namespace fl
