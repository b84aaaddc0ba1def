#pragma once
// World: the top-level nodes, the frame loop and the per-frame services of the core
// (update calls, routines, delayed calls, deferred destruction). Other engine modules plug in
// as systems at their stage of the frame.
//
// Frame order of step(dt): input, physics, pointer, start+update, routines, delayed calls,
// tweens, destruction, render. There is one current world; tests create their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/time/frame_clock.h"

namespace fl {

enum class Stage {
  Input,
  Physics,
  Pointer,
  Update,
  Routines,
  DelayedCalls,
  Tweens,
  Destroy,
  Render
};

/// A per-frame service of an engine module, stepped at its stage.
class System {
 public:
  virtual ~System() = default;
  virtual void step(const FrameClock& clock) = 0;
  /// Called when a node is about to be removed (before its components' onDestroy).
  virtual void onNodeDestroyed(Node* /*node*/) {}
};

struct RoutineState;
struct DelayedCall;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  /// The current world (the most recently constructed one that is still alive); asserts that
  /// there is one (exists() says so).
  static World& current();
  static bool exists();
  /// The current world, or null when there is none.
  static World* currentOrNull() { return current_; }

  /// Advances one frame of `dt` unscaled seconds.
  void step(float dt);
  const FrameClock& clock() const { return clock_; }
  void setTimeScale(float scale) { clock_.timeScale = scale; }
  /// Delivers onApplicationPause(paused) to every component of active nodes.
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  PointerState& pointer() { return pointer_; }

  // Top-level nodes.
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  /// Removes every top-level node that is not persistent (at once, with destroy callbacks).
  void clearScene();

  // Systems.
  template <class T>
  T* addSystem(Stage stage, std::unique_ptr<T> system) {
    T* raw = system.get();
    systemsByType_[typeid(T)] = raw;
    systems_.push_back({stage, std::move(system)});
    return raw;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Every node, depth first from the top level.
  void forEachNode(const std::function<void(Node*)>& fn) const;

  // Used by Node and Component.
  void adoptRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> releaseRoot(Node* node);
  void queueDestroy(Node* node);
  void queueDestroy(Component* component);
  RoutineId startRoutine(Component* owner, Routine routine);
  void stopRoutine(Component* owner, RoutineId id);
  void stopRoutines(Component* owner);
  void addDelayedCall(Component* owner, const std::string& name, float delay, float repeat,
                      std::function<void()> fn);
  void cancelDelayedCalls(Component* owner, const std::string* name);
  bool hasDelayedCall(const Component* owner, const std::string& name) const;
  /// Runs the removal of everything queued for destruction now.
  void flushDestroyed();
  size_t routineCount() const;

 private:
  void runUpdates();
  void runRoutines();
  void runDelayedCalls();
  void stepSystems(Stage stage);
  void destroyNow(Node* node);
  void resumeRoutine(RoutineState& state);

  FrameClock clock_;
  PointerState pointer_;
  bool paused_ = false;
  std::vector<std::unique_ptr<Node>> roots_;
  struct SystemEntry {
    Stage stage;
    std::unique_ptr<System> system;
  };
  std::vector<SystemEntry> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;
  std::vector<Ref<Node>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
  RoutineId nextRoutineId_ = 1;
  std::vector<std::pair<Component*, ObjectId>> updateList_;
  World* previous_ = nullptr;
  static inline World* current_ = nullptr;  ///< the most recent world still alive
};

}  // namespace fl
