#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_store.h"
#include "engine/tween/tween_system.h"

namespace fl {

// --- handle -----------------------------------------------------------------------------

namespace {

/// The settings and progress behind a live slot.
TweenCommon& commonOf(TweenSlot& s) {
  if (s.place == TweenPlace::State) return *s.state;
  return s.store->record(s.place, s.index);
}

TweenCallbacks* callbacksOf(TweenSlot* s) {
  if (!s) return nullptr;
  if (s->place == TweenPlace::State) return &s->state->cb;
  return &s->store->callbacks(s->place, s->index);
}

/// The tween that pauses and ends for this one: its sequence, or itself.
TweenCommon& rootOf(TweenSlot& s) {
  if (s.place == TweenPlace::State) return *s.state->root();
  return commonOf(s);
}

}  // namespace

TweenHandle::TweenHandle(uint32_t slot)
    : slot_(slot), generation_(slot ? tween_slots::at(slot).generation : 0) {}

TweenSlot* TweenHandle::find() const {
  return tween_slots::find(slot_, generation_);
}

bool TweenHandle::isActive() const {
  TweenSlot* s = find();
  if (!s) return false;
  if (s->place == TweenPlace::State) {
    TweenState* r = s->state->root();
    return !r->dead && !r->lostTarget();
  }
  TweenCommon& c = commonOf(*s);
  return !c.dead && !c.targetLost();
}

bool TweenHandle::isPlaying() const {
  TweenSlot* s = find();
  return s && isActive() && !rootOf(*s).paused;
}

void TweenHandle::kill(bool complete) {
  TweenSlot* s = find();
  if (!s) return;
  if (s->place == TweenPlace::State)
    s->state->kill(complete);
  else
    s->store->kill(s->place, s->index, complete);
}

void TweenHandle::pause() {
  if (TweenSlot* s = find()) rootOf(*s).paused = true;
}

void TweenHandle::play() {
  if (TweenSlot* s = find()) rootOf(*s).paused = false;
}

double TweenHandle::elapsed() const {
  TweenSlot* s = find();
  if (!s) return 0;
  TweenCommon& c = commonOf(*s);
  return static_cast<double>(c.loopIndex) * c.duration + c.loopTime;
}

double TweenHandle::duration() const {
  TweenSlot* s = find();
  return s ? commonOf(*s).duration : 0;
}

int64_t TweenHandle::completedLoops() const {
  TweenSlot* s = find();
  return s ? commonOf(*s).loopIndex : 0;
}

void TweenHandle::setDelayOf(float seconds) {
  TweenSlot* s = find();
  if (!s || commonOf(*s).dead) return;
  TweenCommon& c = commonOf(*s);
  if (c.started || (s->place == TweenPlace::State && s->state->parent)) {
    log::warning("Tween: setDelay skipped: the tween already started or belongs to a sequence.");
    return;
  }
  if (!(seconds >= 0) || std::isinf(seconds)) {
    log::error("Tween: setDelay skipped: seconds must be a finite number >= 0.");
    return;
  }
  c.delay = seconds;
  c.delayLeft = seconds;
}

void TweenHandle::setTargetOf(Node* target) {
  TweenSlot* s = find();
  if (!s || commonOf(*s).dead) return;
  TweenCommon& c = commonOf(*s);
  c.target = target;
  c.hasTarget = target != nullptr;
}

void TweenHandle::setGuardOf(std::function<bool()> fn) {
  if (TweenCallbacks* cb = callbacksOf(find())) cb->guard = std::move(fn);
}

void TweenHandle::setUpdateCallback(std::function<void()> fn) {
  if (TweenCallbacks* cb = callbacksOf(find())) cb->onUpdate = std::move(fn);
}

void TweenHandle::setStepCompleteCallback(std::function<void()> fn) {
  if (TweenCallbacks* cb = callbacksOf(find())) cb->onStepComplete = std::move(fn);
}

void TweenHandle::setCompleteCallback(std::function<void()> fn) {
  if (TweenCallbacks* cb = callbacksOf(find())) cb->onComplete = std::move(fn);
}

Tween& Tween::setEase(Ease ease) {
  if (TweenSlot* s = find()) commonOf(*s).ease = ease;
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  TweenSlot* s = find();
  if (!s || commonOf(*s).dead) return *this;
  if (s->place == TweenPlace::State && s->state->parent) {
    log::error("Tween: setLoops skipped: the tween belongs to a sequence.");
    return *this;
  }
  TweenCommon& c = commonOf(*s);
  c.loops = count < 0 ? -1 : std::max(count, 1);
  c.loopType = type;
  return *this;
}

// --- factories --------------------------------------------------------------------------

namespace {

/// Seconds made safe: negative or not a number counts as 0 (with a warning).
double checkedSeconds(float seconds, const char* what) {
  if (seconds >= 0 && !std::isinf(seconds)) return seconds;
  log::warning(std::string("Tween: ") + what + ": seconds must be a finite number >= 0; using 0.");
  return 0;
}

using P = NodeTweenMotion::Property;

/// The current world's tween store, or null (with an error line) when there is no world.
TweenStore* storeFor(const char* what) {
  TweenSystem* system = TweenSystem::current();
  if (!system) {
    log::error(std::string("Tween: ") + what + " not started: there is no world to run it.");
    return nullptr;
  }
  return &system->store();
}

/// Starts a node tween; the node is its target. Returns its slot, 0 when it did not start.
uint32_t startNode(Node* node, P property, uint8_t axes, Vec3 end, float seconds, RotateMode mode,
                   const char* what) {
  if (!node) {
    log::error(std::string("Tween: ") + what + " skipped: no node.");
    return 0;
  }
  double duration = checkedSeconds(seconds, what);
  TweenStore* store = storeFor(what);
  if (!store) return 0;
  NodeRecord& r = store->addNode();
  r.motion.property = property;
  r.motion.axes = axes;
  r.motion.rotateMode = mode;
  r.motion.end = end;
  r.duration = duration;
  r.target = node;
  r.hasTarget = true;
  return r.slot;
}

/// Starts a number tween from `from` (or get() at its start) to `end`.
uint32_t startNumber(std::function<float()> get, std::function<void(float)> set, float from,
                     float end, float seconds, const char* what) {
  double duration = checkedSeconds(seconds, what);
  TweenStore* store = storeFor(what);
  if (!store) return 0;
  NumberRecord& r = store->addNumber();
  r.motion.get = std::move(get);
  r.motion.set = std::move(set);
  r.motion.from = from;
  r.motion.end = end;
  r.duration = duration;
  return r.slot;
}

constexpr uint8_t kAll = NodeTweenMotion::kAll, kX = NodeTweenMotion::kX, kY = NodeTweenMotion::kY;
constexpr RotateMode kShortest = RotateMode::Shortest;

}  // namespace

Tween Tween::move(Node* node, Vec3 position, float seconds) {
  return fromSlot(startNode(node, P::Position, kAll, position, seconds, kShortest, "move"));
}
Tween Tween::moveX(Node* node, float x, float seconds) {
  return fromSlot(startNode(node, P::Position, kX, {x, 0, 0}, seconds, kShortest, "moveX"));
}
Tween Tween::moveY(Node* node, float y, float seconds) {
  return fromSlot(startNode(node, P::Position, kY, {0, y, 0}, seconds, kShortest, "moveY"));
}
Tween Tween::moveLocal(Node* node, Vec3 position, float seconds) {
  return fromSlot(
      startNode(node, P::LocalPosition, kAll, position, seconds, kShortest, "moveLocal"));
}
Tween Tween::moveLocalX(Node* node, float x, float seconds) {
  return fromSlot(
      startNode(node, P::LocalPosition, kX, {x, 0, 0}, seconds, kShortest, "moveLocalX"));
}
Tween Tween::moveLocalY(Node* node, float y, float seconds) {
  return fromSlot(
      startNode(node, P::LocalPosition, kY, {0, y, 0}, seconds, kShortest, "moveLocalY"));
}
Tween Tween::rotate(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return fromSlot(startNode(node, P::Rotation, kAll, degrees, seconds, mode, "rotate"));
}
Tween Tween::rotateLocal(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return fromSlot(startNode(node, P::LocalRotation, kAll, degrees, seconds, mode, "rotateLocal"));
}
Tween Tween::scaleLocal(Node* node, Vec3 scale, float seconds) {
  return fromSlot(startNode(node, P::LocalScale, kAll, scale, seconds, kShortest, "scaleLocal"));
}

Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float end,
                float seconds) {
  if (!get || !set) {
    log::error("Tween: to skipped: it needs a getter and a setter.");
    return {};
  }
  return fromSlot(startNumber(std::move(get), std::move(set), 0, end, seconds, "to"));
}

Tween Tween::toInt(std::function<int()> get, std::function<void(int)> set, int end, float seconds) {
  if (!get || !set) {
    log::error("Tween: toInt skipped: it needs a getter and a setter.");
    return {};
  }
  return fromSlot(
      startNumber([get = std::move(get)] { return static_cast<float>(get()); },
                  [set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); }, 0,
                  static_cast<float>(end), seconds, "toInt"));
}

Tween Tween::number(float from, float to, float seconds, std::function<void(float)> set) {
  if (!set) {
    log::error("Tween: number skipped: it needs a setter.");
    return {};
  }
  return fromSlot(startNumber(nullptr, std::move(set), from, to, seconds, "number"));
}

}  // namespace fl
