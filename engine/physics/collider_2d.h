#pragma once
// Collider2D: the base of the 2D collider components (box, circle, polygon, edge).
//
// A collider belongs to the nearest Body2D on its node or up the parent chain; with none it
// gets a static body of its own that follows the node. Shapes are given in the node's local
// units and follow the node's offset from its body and its lossy scale (a circle takes the
// larger of |scale x| and |scale y|). A collider takes part while its node is active and the
// component enabled; disabling it (or deactivating or destroying its node) takes its shape out
// and ends its contacts without exit callbacks.
//
// Contacts: onCollisionEnter/Exit, or onTriggerEnter/Exit when either collider is a trigger,
// reach every component of the collider's node (enabled or not, while the node is active) and,
// when it differs, of the node carrying its body; `other` is the other collider's node.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {

class Body2D;

/// A collider's geometry in its node's local units, before its offset is added.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Circle, Polygon, Edge };
  Kind kind = Kind::Box;
  /// Box: full width and height.
  Vec2 size;
  /// Circle: radius.
  float radius = 0;
  /// Polygon: a closed outline (any winding; concave allowed); Edge: an open chain.
  std::vector<Vec2> points;
};

class Collider2D : public Component {
 public:
  Collider2D();
  Collider2D(const Collider2D& other);

  /// Triggers report overlaps (onTrigger...) and never push bodies.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// Node-local units added to the shape.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  /// Coulomb friction (default 0.4) and restitution (default 0), both at least 0.
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  /// The Body2D this collider belongs to, or null when it has a static body of its own.
  Body2D* attachedBody() const;
  /// Increases with every collider made; a copy is newer than its original.
  uint64_t creationOrder() const { return creationOrder_; }

  virtual ColliderShape shape() const = 0;
  /// Changes whenever anything of the shape or its settings changes.
  uint32_t version() const { return version_; }

  /// Fields: "isTrigger", "offset" [x, y], "friction", "bounciness", then the shape's own.
  void load(const Fields& fields) final;
  void describe(DumpInfo& info) const override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  virtual void loadShape(const Fields& fields) = 0;
  /// Call after any change of the shape.
  void changed() {
    ++version_;
    ++changes_;
  }

 private:
  friend class PhysicsWorld;
  struct Link {
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) { return *this; }
    uint32_t serial = 0;
  };
  bool isTrigger_ = false;
  Vec2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  uint32_t version_ = 1;
  /// Counts the changes of every collider: while it reads the same, no version moved.
  inline static uint64_t changes_ = 0;
  uint64_t creationOrder_;
  Link link_;
};

}  // namespace fl
