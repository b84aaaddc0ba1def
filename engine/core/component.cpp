/*
 * Keeps a component's enabled state in step with its callbacks, and passes routines and delayed
 * calls to the current World. The World gets this component as their owner, so stopping or
 * cancelling affects its own alone.
 */
#include "engine/core/component.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace fl {

// The node and lifecycle flags keep their defaults, so a copy starts unattached and not yet
// awoken.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || !node_->activeInHierarchy() || destroyPending_) return;
  if (enabled && !enabledCalled_) {
    // Set before the callback, so an onEnable that disables the component again still gets its
    // onDisable.
    enabledCalled_ = true;
    onEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
  return World::current().startRoutine(this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
  World::current().stopRoutine(this, id);
}
void Component::stopAllRoutines() {
  World::current().stopRoutines(this);
}

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
  World::current().addDelayedCall(this, name, delay, 0, std::move(fn));
}
void Component::invokeRepeating(const std::string& name, float delay, float repeat,
                                std::function<void()> fn) {
  // invoke() passes 0 for a call that runs once, so a repeat of 0 or less becomes 0.0001 seconds.
  World::current().addDelayedCall(this, name, delay, repeat > 0 ? repeat : 1e-4f, std::move(fn));
}
void Component::cancelInvoke(const std::string& name) {
  World::current().cancelDelayedCalls(this, &name);
}
void Component::cancelAllInvokes() {
  World::current().cancelDelayedCalls(this, nullptr);
}
bool Component::isInvoking(const std::string& name) const {
  return World::current().hasDelayedCall(this, name);
}

}  // namespace fl
