/*
 * Steps, counts and kills a world's tweens, which live in two places: plain tweens in the store,
 * shared states in tweens_. Stepping, killing and counting go through both, and skip a state with
 * a parent, which is left to that parent. Killing takes nothing out of tweens_; the sweep at the
 * end of step() does. The static pair lastWorld_ and lastSystem_ spares current() a lookup while
 * the world stays the same.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_store.h"

namespace fl {

TweenSystem::TweenSystem() : store_(std::make_unique<TweenStore>()) {}

TweenSystem::~TweenSystem() {
  // Without this, cached() could hand out a destroyed system. A system that is not the cached one
  // leaves the pair alone.
  if (lastSystem_ == this) {
    lastSystem_ = nullptr;
    lastWorld_ = nullptr;
  }
  // Handles read as gone from here on, even where a state outlives the system.
  for (auto& t : tweens_) t->dead = true;
}

TweenSystem& TweenSystem::of(World& world) {
  if (auto* system = world.system<TweenSystem>()) return *system;
  return *world.addSystem(Stage::Tweens, std::make_unique<TweenSystem>());
}

TweenSystem* TweenSystem::find(World* world) {
  if (!world) return nullptr;
  lastSystem_ = &of(*world);
  lastWorld_ = world;
  return lastSystem_;
}

void TweenSystem::setTimeScale(float scale) {
  // Written as a negated test so that NaN also ends up as 0.
  if (!(scale >= 0)) {
    log::warning("TweenSystem: time scale must be >= 0; using 0.");
    scale = 0;
  }
  timeScale_ = scale;
}

void TweenSystem::add(std::shared_ptr<TweenState> state) {
  if (state) tweens_.push_back(std::move(state));
}

void TweenSystem::step(const FrameClock& clock) {
  if (!paused_) {
    // Tweens added during the walk (from callbacks) wait for the next frame. The states stay
    // owned by tweens_ until the sweep below, so raw pointers are safe across callbacks.
    size_t count = tweens_.size();
    store_->step(clock.deltaTime * timeScale_);
    double dt = static_cast<double>(clock.deltaTime) * timeScale_;
    for (size_t i = 0; i < count; ++i) {
      TweenState* t = tweens_[i].get();
      if (t->dead || t->parent || t->paused) continue;
      t->update(dt);
    }
  }
  // Runs while paused too, so tweens killed during a pause still go. A state that has gained a
  // parent loses only this list's share of it.
  store_->sweep();
  std::erase_if(tweens_, [](const auto& t) { return t->dead || t->parent; });
}

int TweenSystem::killAll(Node* target, bool complete) {
  // Null must stop here: the other overload passes null to the store to kill everything.
  if (!target) return 0;
  // Counted before anything is killed, so a state added by a callback meanwhile is left running.
  // Indexing stays valid if that addition makes the vector reallocate.
  size_t count = tweens_.size();
  int killed = store_->killAll(target, complete);
  for (size_t i = 0; i < count; ++i) {
    TweenState* t = tweens_[i].get();
    if (t->dead || t->parent || !t->hasTarget || t->target.get() != target) continue;
    t->kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::killAll(bool complete) {
  size_t count = tweens_.size();
  int killed = store_->killAll(nullptr, complete);
  for (size_t i = 0; i < count; ++i) {
    TweenState* t = tweens_[i].get();
    if (t->dead || t->parent) continue;
    t->kill(complete);
    ++killed;
  }
  return killed;
}

size_t TweenSystem::activeCount() const {
  return store_->activeCount() + std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
           return !t->dead && !t->parent && !t->lostTarget();
         });
}

}  // namespace fl
