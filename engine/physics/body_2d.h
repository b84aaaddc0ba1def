#pragma once
// Body2D: a 2D rigid body on a node. The node's colliders, and those of its children that have
// no nearer body, move with it.
//
// Units: metres (world units), seconds, kilograms; angles in degrees. Changes made here (type,
// constraints, velocity, forces, ...) reach the simulation at the next physics step; reading a
// value back returns what was last set or, after a step, what the simulation computed.
// A body takes part while its node is active, the component enabled and `simulated` is true;
// otherwise its colliders are out too (their contacts end without exit callbacks).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {

enum class BodyType : uint8_t {
  /// Moved by gravity, forces and contacts; writes its pose back to the node after each step.
  Dynamic,
  /// Moved by its velocity or by code; no gravity, pushes dynamic bodies, no contacts with
  /// static or other kinematic bodies.
  Kinematic,
  /// Never moved by the simulation; follows its node when code or a tween moves it.
  Static,
};

/// How addForce applies its vector.
enum class ForceMode : uint8_t {
  /// Newtons, acting during the next physics step only (velocity += force / mass * 1/60 s).
  Force,
  /// Newton-seconds, applied at once (velocity += impulse / mass).
  Impulse,
};

/// Motions the simulation may not make; code and tweens still move the node freely.
enum class Constraints : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
  return Constraints(uint8_t(a) | uint8_t(b));
}
constexpr bool hasFlag(Constraints set, Constraints flag) {
  return (uint8_t(set) & uint8_t(flag)) == uint8_t(flag);
}

/// "Dynamic", "Kinematic", "Static".
const char* toString(BodyType type);

class Body2D final : public Component {
  FL_COMPONENT(Body2D)

  BodyType bodyType() const { return type_; }
  /// May change at run time; a dynamic body turned static stops where it is.
  void setBodyType(BodyType type);

  /// Multiplies the world's gravity for this body (0: floats, 1: falls normally).
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);

  Constraints constraints() const { return constraints_; }
  /// A dynamic body with frozen axes still produces contacts; its frozen axes follow the node.
  /// With FreezeAll nothing pushes it: free bodies meet it as a wall, and static, kinematic or
  /// other fully frozen colliders it overlaps are reported without being pushed apart.
  void setConstraints(Constraints constraints);

  /// Metres per second, world axes.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(float degreesPerSecond);

  /// Kilograms (default 1), whatever the collider sizes; at least 0.0001.
  float mass() const { return mass_; }
  void setMass(float kilograms);
  /// Velocity damping per second (defaults 0 and 0.05).
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);

  /// False takes the body and its colliders out of the simulation and the queries; their
  /// contacts end without exit callbacks.
  bool simulated() const { return simulated_; }
  void setSimulated(bool simulated);

  /// Pushes the body at its centre of mass; ignored unless dynamic. Forces added between two
  /// steps add up and act during the next step.
  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);

  /// Fields: "bodyType" ("Dynamic" | "Kinematic" | "Static", or 0 | 1 | 2), "gravityScale",
  /// "mass", "linearDamping", "angularDamping", "simulated", "velocity" [x, y],
  /// "angularVelocity", "constraints" ("None", "FreezeAll", ... or a list of names, or the
  /// bit mask as a number).
  void load(const Fields& fields) override;
  void describe(DumpInfo& info) const override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// Bits of what changed since the physics world last looked (its own bookkeeping).
  enum Dirty : uint32_t {
    kTypeDirty = 1,
    kGravityDirty = 2,
    kConstraintsDirty = 4,
    kVelocityDirty = 8,
    kAngularVelocityDirty = 16,
    kMassDirty = 32,
    kDampingDirty = 64,
    kSimulatedDirty = 128,
    kForceDirty = 256,  // forces or impulses were added
  };

 private:
  friend class PhysicsWorld;
  /// State shared with the physics world; a copy of the component starts fresh.
  struct Link {
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) { return *this; }
    uint32_t serial = 0;  // the physics world's entry, 0 when not tracked
    uint32_t dirty = 0;
    Vec2 pendingForce;
    Vec2 pendingImpulse;
  };

  /// Records a change for the physics world to take in.
  void markDirty(uint32_t bits) {
    link_.dirty |= bits;
    ++changes_;
  }
  /// Counts the changes of every body: while it reads the same, no body has any to take in.
  inline static uint64_t changes_ = 0;

  BodyType type_ = BodyType::Dynamic;
  Constraints constraints_ = Constraints::None;
  bool simulated_ = true;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  Vec2 velocity_;
  float angularVelocity_ = 0;
  Link link_;
};

}  // namespace fl
