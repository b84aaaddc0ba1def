/*
 * Runs the scene: step() advances the clock, then goes through updates, routines, delayed calls
 * and destruction in a fixed order, with the systems stepped at their stages in between. Callbacks
 * may add or destroy objects while a list is being worked through, so the main loops go by index
 * or over a snapshot and check ObjectIds before calling a component. Nodes and components passed
 * to queueDestroy() live on until flushDestroyed(). A new World becomes the current one and its
 * destructor restores the one before, so nested worlds must end in reverse order of their making.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/time/routine_state.h"

namespace fl {

namespace {
// Rounding in the summed clock can leave it just short of a due time. With this slack a timer due
// at 2.0 fires at 1.9999995 instead of one step late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct DelayedCall {
  Component* owner;
  ObjectId ownerId;
  std::string name;
  double fireAt;
  float repeat;
  std::function<void()> fn;
  bool cancelled = false;
};

World::World() : previous_(current_) {
  current_ = this;
}

World::~World() {
  // Tear down everything with callbacks suppressed: routines first, then nodes.
  for (auto& r : routines_)
    if (r->root && !r->running) r->root.destroy();
  routines_.clear();
  delayed_.clear();
  roots_.clear();
  systems_.clear();
  // Restored last, so destructors run by the clears above still find this world through current().
  current_ = previous_;
}

World& World::current() {
  FL_ASSERT(current_, "no current world: construct a World first");
  return *current_;
}
bool World::exists() {
  return current_ != nullptr;
}

void World::adoptRoot(std::unique_ptr<Node> node) {
  roots_.push_back(std::move(node));
}

std::unique_ptr<Node> World::releaseRoot(Node* node) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == node) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void World::forEachNode(const std::function<void(Node*)>& fn) const {
  std::function<void(Node*)> walk = [&](Node* n) {
    fn(n);
    // childCount() is read again each round, so children that fn appends to a node are visited
    // too.
    for (size_t i = 0; i < n->childCount(); ++i) walk(n->child(i));
  };
  for (size_t i = 0; i < roots_.size(); ++i) walk(roots_[i].get());
}

// --- the frame --------------------------------------------------------------------------

void World::step(float dt) {
  clock_.unscaledDeltaTime = dt;
  // With dt 0.02 and timeScale 0.5, time advances by 0.01 and unscaledTime by 0.02. At timeScale 0
  // timed waits and delayed calls stand still, while frame waits go on because frameCount still
  // rises.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += dt;
  ++clock_.frameCount;

  stepSystems(Stage::Input);
  stepSystems(Stage::Physics);
  stepSystems(Stage::Pointer);
  stepSystems(Stage::Update);
  runUpdates();
  stepSystems(Stage::Routines);
  runRoutines();
  stepSystems(Stage::DelayedCalls);
  runDelayedCalls();
  stepSystems(Stage::Tweens);
  stepSystems(Stage::Destroy);
  // Comes after the callbacks of this step and before Render, so the render systems no longer meet
  // what was queued for destruction.
  flushDestroyed();
  stepSystems(Stage::Render);
}

void World::stepSystems(Stage stage) {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].stage == stage) systems_[i].system->step(clock_);
}

// Lists the components first, then calls start() on all new ones before the first update().
// Components added by these callbacks are not in the list and wait for the next step.
void World::runUpdates() {
  updateList_.clear();
  auto collect = [this](auto& self, Node* n) -> void {
    if (!n->activeInHierarchy()) return;
    if (!n->quiet_) {
      bool quiet = true;
      for (auto& owned : n->components_) {
        // updates_ below 0 means hasUpdate() has not been asked yet; its answer is kept from then
        // on.
        Component* c = owned.get();
        // Started and without an update of its own: nothing to do, this frame or later.
        if (c->started_ && !(c->updates_ < 0 ? (c->updates_ = c->hasUpdate()) : c->updates_))
          continue;
        quiet = false;
        if (c->enabled_ && !c->destroyPending_) updateList_.emplace_back(c, c->id());
      }
      // Lets later steps skip this node's components, though its children are still walked. A
      // disabled component that has not started keeps the node from being quiet, so it is found
      // once it is enabled.
      n->quiet_ = quiet;
    }
    for (auto& ch : n->children_) self(self, ch.get());
  };
  for (auto& r : roots_) collect(collect, r.get());
  // Component::isActiveAndEnabled, spelled out: it is asked twice a frame of every component.
  auto live = [](const std::pair<Component*, ObjectId>& e) {
    // Has to come first: when it fails, the raw pointer in the entry dangles and must not be read.
    if (!objects::alive(e.second)) return false;
    const Component* c = e.first;
    return c->enabled_ && c->node_ && c->node_->activeInHierarchy() && !c->destroyPending_;
  };
  for (auto& e : updateList_) {
    if (!live(e) || e.first->started_) continue;
    e.first->started_ = true;
    e.first->start();
  }
  // A component that was disabled at its turn above and enabled by a later start() has not started
  // yet; it is passed over here, so that its start() comes before its first update().
  for (auto& e : updateList_)
    if (live(e) && e.first->started_) e.first->update();
}

void World::setApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // A snapshot with ids, because a callback may destroy nodes or components still to come.
  // Disabled components on active nodes are told as well.
  std::vector<std::pair<Component*, ObjectId>> list;
  forEachNode([&](Node* n) {
    if (!n->activeInHierarchy()) return;
    for (auto& c : n->components_) list.emplace_back(c.get(), c->id());
  });
  for (auto& [c, id] : list)
    if (objects::alive(id)) c->onApplicationPause(paused);
}

// --- routines ---------------------------------------------------------------------------

RoutineId World::startRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner || !owner->node() || !owner->node()->activeInHierarchy()) {
    log::warning("Routine not started: its component's node is inactive.");
    return 0;
  }
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutineId_++;
  state->owner = owner;
  state->ownerId = owner->id();
  state->root = routine.release();
  state->root.promise().state = state.get();
  state->current = state->root;
  RoutineState& s = *state;
  // The list holds pointers, so s stays valid when the routine starts others and the vector grows.
  routines_.push_back(std::move(state));
  RoutineId id = s.id;
  // The first part of the routine runs now, inside this call, not at the next runRoutines().
  resumeRoutine(s);
  return id;
}

void World::resumeRoutine(RoutineState& s) {
  // The old wait is cleared before resuming, since the routine sets its next one while it runs;
  // clearing afterwards would wipe that out.
  s.wait = RoutineState::Wait::None;
  s.condition.reset();
  s.predicate = nullptr;
  // While this is set, stop() only flags the routine, because a coroutine must not be destroyed
  // while it executes. The check after resume() then does the destroying.
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.done || s.stopped || s.failed) {
    if (s.root) s.root.destroy();
    s.root = {};
    s.done = true;
  }
}

namespace {
/// Ends a routine: a running one ends when it next suspends, any other at once; what it waited
/// on goes at once either way.
void stop(RoutineState& r) {
  if (r.running) {
    r.stopped = true;
  } else {
    if (r.root) r.root.destroy();
    r.root = {};
    r.done = true;
  }
  r.condition.reset();
  r.predicate = nullptr;
}
}  // namespace

void World::stopRoutine(Component* owner, RoutineId id) {
  // Entries are marked but not erased, since the caller may be a routine that runRoutines() is
  // resuming; that loop drops them when it has finished.
  for (auto& r : routines_) {
    if (r->id != id || r->owner != owner || r->done) continue;
    stop(*r);
  }
}

void World::stopRoutines(Component* owner) {
  for (auto& r : routines_) {
    if (r->owner != owner || r->done) continue;
    stop(*r);
  }
}

size_t World::routineCount() const {
  return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->done; });
}

void World::runRoutines() {
  // The count is fixed here: a routine started during the loop has already had its first run and
  // is next looked at in the following step.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.done) continue;
    if (!objects::alive(s.ownerId)) {
      if (s.root) s.root.destroy();
      s.root = {};
      s.done = true;
      continue;
    }
    bool ready = false;
    switch (s.wait) {
      case RoutineState::Wait::None:
        ready = true;
        break;
      case RoutineState::Wait::Frame:
        ready = clock_.frameCount > s.waitFrame;
        break;
      case RoutineState::Wait::Seconds:
        // With waitFrame 10 and resumeAt 2.0, frame 10 does not resume the routine even if the
        // time has come, but frame 11 does. A wait of 0 seconds therefore still yields.
        ready = clock_.frameCount > s.waitFrame && clock_.time + kTimeEpsilon >= s.resumeAt;
        break;
      case RoutineState::Wait::Condition:
        ready = !s.condition || s.condition->done();
        break;
      case RoutineState::Wait::Predicate:
        ready = !s.predicate || s.predicate();
        break;
    }
    if (ready) resumeRoutine(s);
  }
  std::erase_if(routines_, [](auto& r) { return r->done && !r->running; });
}

// --- delayed calls ----------------------------------------------------------------------

void World::addDelayedCall(Component* owner, const std::string& name, float delay, float repeat,
                           std::function<void()> fn) {
  if (!owner) return;
  delayed_.push_back(std::make_unique<DelayedCall>(DelayedCall{
      owner, owner->id(), name, clock_.time + std::max(0.0f, delay), repeat, std::move(fn)}));
}

void World::cancelDelayedCalls(Component* owner, const std::string* name) {
  // Only marks the calls, because this may run inside one of them while runDelayedCalls() walks
  // the list. A null name cancels all of the owner's calls.
  for (auto& d : delayed_)
    if (d->owner == owner && (!name || d->name == *name)) d->cancelled = true;
}

bool World::hasDelayedCall(const Component* owner, const std::string& name) const {
  for (auto& d : delayed_)
    if (d->owner == owner && !d->cancelled && d->name == name && objects::alive(d->ownerId))
      return true;
  return false;
}

void World::runDelayedCalls() {
  // Calls added during the loop lie beyond this count, so even one with delay 0 waits for the next
  // step.
  size_t n = delayed_.size();
  for (size_t i = 0; i < n; ++i) {
    DelayedCall* d = delayed_[i].get();
    if (d->cancelled) continue;
    if (!objects::alive(d->ownerId)) {
      d->cancelled = true;
      continue;
    }
    if (clock_.time + kTimeEpsilon < d->fireAt) continue;
    if (d->repeat > 0) {
      // Counts on from the due time, not from now, so lateness does not add up: due at 1.0, repeat
      // 0.5 and run at 1.2, it is next due at 1.5. It fires at most once per step, so a call that
      // is far behind catches up over several steps.
      d->fireAt += d->repeat;
    } else {
      d->cancelled = true;
    }
    auto fn = d->fn;  // the call may add or cancel delayed calls
    if (fn) fn();
  }
  std::erase_if(delayed_, [](auto& d) { return d->cancelled; });
}

// --- destruction ------------------------------------------------------------------------

void World::queueDestroy(Node* node) {
  destroyNodes_.emplace_back(node);
}
void World::queueDestroy(Component* component) {
  destroyComponents_.emplace_back(component);
}

void World::flushDestroyed() {
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    // Taken out before the walk, so that callbacks queue into an empty list; the outer loop
    // repeats until they queue nothing more.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      // Null when it was queued twice or has already gone with its node.
      if (!c) continue;
      Node* n = c->node_;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
      // Done after onDestroy(), so routines and calls started there end too, and before the
      // component is freed, because both keep a raw pointer to their owner.
      stopRoutines(c);
      cancelDelayedCalls(c, nullptr);
      std::erase_if(n->components_, [c](auto& p) { return p.get() == c; });
      n->markShape();
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& ref : nodes)
      if (Node* n = ref.get()) destroyNow(n);
  }
}

void World::destroyNow(Node* node) {
  // Both walks go by index: an onDisable may create a sibling and an onDestroy may add a
  // component, and either grows the list being walked.
  if (node->activeInHierarchy_) {
    node->activeInHierarchy_ = false;
    // Deactivate the subtree (onDisable) before any onDestroy runs.
    std::function<void(Node*)> off = [&](Node* n) {
      n->activeInHierarchy_ = false;
      ++n->deactivations_;
      n->deactivateComponents();
      for (size_t i = 0; i < n->children_.size(); ++i) off(n->children_[i].get());
    };
    off(node);
  }
  std::function<void(Node*)> finish = [&](Node* n) {
    n->destroyPending_ = true;
    // Systems hear of the node while its components and children still exist.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->onNodeDestroyed(n);
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (c->awoken_ && !c->destroyPending_) {
        c->destroyPending_ = true;
        c->onDestroy();
      }
      stopRoutines(c);
      cancelDelayedCalls(c, nullptr);
    }
    for (size_t i = 0; i < n->children_.size(); ++i) finish(n->children_[i].get());
  };
  finish(node);
  // The subtree is freed only here, after the callbacks above, so an onDestroy() can still reach
  // the other nodes in it.
  std::unique_ptr<Node> owned = node->detach();
  owned.reset();
}

void World::clearScene() {
  // Listed first, so that roots_ is not walked while nodes are being destroyed.
  std::vector<Node*> victims;
  for (auto& r : roots_)
    if (!r->persistent_) victims.push_back(r.get());
  for (Node* n : victims) Node::destroy(n);
  // Flushes at once instead of waiting for the Destroy stage, which also carries out destruction
  // queued earlier by others.
  flushDestroyed();
}

}  // namespace fl
