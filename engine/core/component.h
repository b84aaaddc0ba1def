#pragma once
// Component: behaviour attached to a node, with the engine lifecycle.
//
// Lifecycle: awake (once, when the node first becomes active in the hierarchy) and onEnable run
// inside the activating call; start runs once before the first update; update once a frame;
// onDisable inside the deactivating call; onDestroy when the component or its node is removed at
// the end of the frame. A component whose enabled flag is false gets no update, keeps its
// routines and delayed calls.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/time/routine.h"

namespace fl {

class Node;
class Fields;
struct DumpInfo;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  /// Registered type name (set by FL_COMPONENT).
  virtual const char* typeName() const = 0;
  /// A copy of this component's state for instantiating a copy of its node.
  virtual std::unique_ptr<Component> clone() const = 0;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  /// Runs onEnable/onDisable when the node is active in the hierarchy.
  void setEnabled(bool enabled);
  /// Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Removed at the end of this frame (Node::destroy).
  bool destroyPending() const { return destroyPending_; }

  // Lifecycle, overridden by behaviours.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  /// Whether the type overrides update (FL_COMPONENT tells; other types say yes). A started
  /// component without one is left out of the frame's update walk.
  virtual bool hasUpdate() const { return true; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// The application lost (true) or regained (false) the foreground.
  virtual void onApplicationPause(bool /*paused*/) {}

  // Physics and pointer callbacks; `other` is the other collider's node.
  virtual void onCollisionEnter(Node* /*other*/) {}
  virtual void onCollisionExit(Node* /*other*/) {}
  virtual void onTriggerEnter(Node* /*other*/) {}
  virtual void onTriggerExit(Node* /*other*/) {}
  /// The primary pointer was pressed / released over one of this node's colliders.
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}

  /// Reads serialized fields from scene data (node references resolve after instantiation).
  virtual void load(const Fields& /*fields*/) {}
  /// Adds what the scene dump shows of this component (sprite name, text, fill, points).
  virtual void describe(DumpInfo& /*info*/) const {}

  // Routines.
  /// Starts a routine owned by this component; runs it up to its first wait at once.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls by name.
  /// Calls fn after `delay` seconds of scaled time; keeps its time while the node is inactive.
  void invoke(const std::string& name, float delay, std::function<void()> fn);
  /// Calls fn after `delay` seconds and then every `repeat` seconds until cancelled.
  void invokeRepeating(const std::string& name, float delay, float repeat,
                       std::function<void()> fn);
  /// Cancels every pending delayed call of that name on this component.
  void cancelInvoke(const std::string& name);
  void cancelAllInvokes();
  bool isInvoking(const std::string& name) const;

  // Lookups on the owning node (see Node).
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

 private:
  friend class Node;
  friend class World;
  friend struct TemplateBuilder;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyPending_ = false;
  int8_t updates_ = -1;  // hasUpdate(), once asked (-1 before)
};

/// Declares the boilerplate of a concrete component type. Put it first in the class body.
#define FL_COMPONENT(T)                                     \
 public:                                                    \
  static constexpr const char* staticTypeName() {           \
    return #T;                                              \
  }                                                         \
  const char* typeName() const override {                   \
    return #T;                                              \
  }                                                         \
  std::unique_ptr<::fl::Component> clone() const override { \
    return std::make_unique<T>(*this);                      \
  }                                                         \
  bool hasUpdate() const override {                         \
    using Base = void (::fl::Component::*)();               \
    return !std::is_same_v<decltype(&T::update), Base>;     \
  }

}  // namespace fl
