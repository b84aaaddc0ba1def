#pragma once
// Node: a named scene object with a transform, children and components.
//
// Nodes are created with Node::create and owned by their parent (or by the world when top level).
// Destroy is deferred to the end of the frame; Ref<Node> reads null afterwards.
// Transforms are 2D: rotation about z turns, rotations about x and y fold the projected axes
// (180 degrees about y mirrors x), z of positions only orders.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace fl {

class Node : public Object {
 public:
  /// A new active node, top level when parent is null, at local origin.
  static Node* create(std::string name, Node* parent = nullptr);
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // Activation.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs awake/onEnable or onDisable of every component whose state changes, inside the call.
  void setActive(bool active);

  // Hierarchy.
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  /// Child by index, or null when out of range.
  Node* child(size_t index) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  /// Re-parents; keepWorld keeps the world position, rotation and scale.
  void setParent(Node* parent, bool keepWorld = true);
  /// Descendant by relative path "A/B/C" (inactive nodes included), or null.
  Node* find(std::string_view path) const;
  /// Top-level lookup: "Name" or "Name/Child/..." starting at an active top-level node whose
  /// path matches and whose target is active in the hierarchy. Null when none.
  static Node* findActive(std::string_view path);
  /// Path from the top level, "Root/UICanvas/MainUI".
  std::string path() const;
  bool isChildOf(const Node* ancestor) const;

  // Transform, local.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransform();
  }
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 degrees) { writeLocalEuler(degrees); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransform();
    markShape();
  }

  // Change stamps, for systems that keep what they derived from a node (the physics world
  // keeps body poses and collider shapes). Each reads the stamp clock at the node's last change
  // of that kind, or at its creation; the clock only grows.
  /// The local position, rotation or scale, or the parent changed.
  uint64_t transformStamp() const { return transformStamp_; }
  /// The scale, a fold (rotation about x or y), the parent or the list of components changed.
  uint64_t shapeStamp() const { return shapeStamp_; }
  /// The stamp clock: what was derived from nodes now is current while their stamps are not
  /// above this reading.
  static uint64_t stampNow() { return stampClock_; }
  /// The stamps of the latest transform and shape change of any node since it was made.
  static uint64_t newestTransformChange() { return newestTransform_; }
  static uint64_t newestShapeChange() { return newestShape_; }

  // Transform, world.
  Vec3 position() const;
  void setPosition(Vec3 p);
  /// World Euler angles, each in [0, 360).
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees);
  /// Product of the scales along the parent chain.
  Vec3 lossyScale() const;
  /// Local to world 2D matrix.
  Affine2 worldMatrix() const;
  /// The node's up direction in world space (unit length).
  Vec2 up() const;
  Vec2 right() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// Adopts an already constructed component (scene loading, copies).
  Component* attach(std::unique_ptr<Component> component);
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  /// This node first, then descendants depth-first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  /// This node or the nearest ancestor carrying a T.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentByTypeName(std::string_view typeName) const;

  // Lifetime.
  /// Deferred to the end of the frame: the node and its subtree are removed then.
  static void destroy(Node* node);
  /// Deferred removal of one component.
  static void destroy(Component* component);
  bool destroyPending() const { return destroyPending_; }
  /// Keeps this top-level node when another scene is loaded.
  void setPersistent(bool persistent) { persistent_ = persistent; }
  bool persistent() const { return persistent_; }
  /// A deep copy (components cloned) as a new top-level node, or under `parent` keeping its
  /// local transform; its components awake inside the call when active.
  static Node* instantiate(const Node* original, Node* parent = nullptr);

  /// Incremented whenever the node leaves the active hierarchy (stops its routines).
  uint32_t deactivationCount() const { return deactivations_; }

 private:
  friend class World;
  friend class Component;
  friend struct TemplateBuilder;
  explicit Node(std::string name) : name_(std::move(name)) {}
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
  }
  static uint64_t nextStamp() { return ++stampClock_; }
  void markTransform() { transformStamp_ = newestTransform_ = nextStamp(); }
  void markShape() { shapeStamp_ = newestShape_ = nextStamp(); }
  void writeLocalEuler(Vec3 degrees) {
    if (degrees.x != localEuler_.x || degrees.y != localEuler_.y) markShape();
    localEuler_ = degrees;
    markTransform();
  }
  void propagateActivation(bool parentActive);
  void activateComponents();
  void deactivateComponents();
  std::unique_ptr<Node> detach();
  Affine2 localMatrix() const;
  Vec3 worldEulerRaw() const;

  inline static uint64_t stampClock_ = 0;
  inline static uint64_t newestTransform_ = 0;
  inline static uint64_t newestShape_ = 0;
  // What a frame reads of every node comes first, together: flags, parent, stamps, transform.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool quiet_ = false;  // every component started and without an update, until one is added
  uint32_t deactivations_ = 0;
  Node* parent_ = nullptr;
  uint64_t transformStamp_ = nextStamp();
  uint64_t shapeStamp_ = transformStamp_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::getComponent() const {
  return node_ ? node_->getComponent<T>() : nullptr;
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return node_ ? node_->getComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace fl
