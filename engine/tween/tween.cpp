#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/value_tweens.h"

namespace fl {

// --- handle -----------------------------------------------------------------------------

TweenHandle::TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

bool TweenHandle::isActive() const {
  auto s = lock();
  if (!s) return false;
  TweenState* r = s->root();
  return !r->dead && !r->lostTarget();
}

bool TweenHandle::isPlaying() const {
  auto s = lock();
  return s && isActive() && !s->root()->paused;
}

void TweenHandle::kill(bool complete) {
  if (auto s = lock()) s->kill(complete);
}

void TweenHandle::pause() {
  if (auto s = lock()) s->root()->paused = true;
}

void TweenHandle::play() {
  if (auto s = lock()) s->root()->paused = false;
}

double TweenHandle::elapsed() const {
  auto s = lock();
  return s ? static_cast<double>(s->loopIndex) * s->duration + s->loopTime : 0;
}

double TweenHandle::duration() const {
  auto s = lock();
  return s ? s->duration : 0;
}

int64_t TweenHandle::completedLoops() const {
  auto s = lock();
  return s ? s->loopIndex : 0;
}

void TweenHandle::setDelayOf(float seconds) {
  auto s = lock();
  if (!s || s->dead) return;
  if (s->started || s->parent) {
    log::warning("Tween: setDelay skipped: the tween already started or belongs to a sequence.");
    return;
  }
  if (!(seconds >= 0) || std::isinf(seconds)) {
    log::error("Tween: setDelay skipped: seconds must be a finite number >= 0.");
    return;
  }
  s->delay = seconds;
  s->delayLeft = seconds;
}

void TweenHandle::setTargetOf(Node* target) {
  auto s = lock();
  if (!s || s->dead) return;
  s->target = target;
  s->hasTarget = target != nullptr;
}

void TweenHandle::setGuardOf(std::function<bool()> fn) {
  if (auto s = lock()) s->guard = std::move(fn);
}

void TweenHandle::setUpdateCallback(std::function<void()> fn) {
  if (auto s = lock()) s->onUpdate = std::move(fn);
}

void TweenHandle::setStepCompleteCallback(std::function<void()> fn) {
  if (auto s = lock()) s->onStepComplete = std::move(fn);
}

void TweenHandle::setCompleteCallback(std::function<void()> fn) {
  if (auto s = lock()) s->onComplete = std::move(fn);
}

Tween& Tween::setEase(Ease ease) {
  if (auto s = lock()) s->ease = ease;
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  auto s = lock();
  if (!s || s->dead) return *this;
  if (s->parent) {
    log::error("Tween: setLoops skipped: the tween belongs to a sequence.");
    return *this;
  }
  s->loops = count < 0 ? -1 : std::max(count, 1);
  s->loopType = type;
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

using P = NodeTween::Property;

std::shared_ptr<NodeTween> nodeState(Node* node, P property, uint8_t axes, Vec3 end, float seconds,
                                     RotateMode mode, const char* what) {
  if (!node) {
    log::error(std::string("Tween: ") + what + " skipped: no node.");
    return nullptr;
  }
  auto s = std::make_shared<NodeTween>();
  s->property = property;
  s->axes = axes;
  s->rotateMode = mode;
  s->end = end;
  s->duration = checkedSeconds(seconds, what);
  s->target = node;
  s->hasTarget = true;
  return s;
}

}  // namespace

Tween Tween::adopt(std::shared_ptr<TweenState> state, const char* what) {
  if (!state) return {};
  TweenSystem* system = TweenSystem::current();
  if (!system) {
    log::error(std::string("Tween: ") + what + " not started: there is no world to run it.");
    return {};
  }
  system->add(state);
  return Tween(std::move(state));
}

Tween Tween::move(Node* node, Vec3 position, float seconds) {
  return adopt(nodeState(node, P::Position, NodeTween::kAll, position, seconds,
                         RotateMode::Shortest, "move"),
               "move");
}
Tween Tween::moveX(Node* node, float x, float seconds) {
  return adopt(nodeState(node, P::Position, NodeTween::kX, {x, 0, 0}, seconds, RotateMode::Shortest,
                         "moveX"),
               "moveX");
}
Tween Tween::moveY(Node* node, float y, float seconds) {
  return adopt(nodeState(node, P::Position, NodeTween::kY, {0, y, 0}, seconds, RotateMode::Shortest,
                         "moveY"),
               "moveY");
}
Tween Tween::moveLocal(Node* node, Vec3 position, float seconds) {
  return adopt(nodeState(node, P::LocalPosition, NodeTween::kAll, position, seconds,
                         RotateMode::Shortest, "moveLocal"),
               "moveLocal");
}
Tween Tween::moveLocalX(Node* node, float x, float seconds) {
  return adopt(nodeState(node, P::LocalPosition, NodeTween::kX, {x, 0, 0}, seconds,
                         RotateMode::Shortest, "moveLocalX"),
               "moveLocalX");
}
Tween Tween::moveLocalY(Node* node, float y, float seconds) {
  return adopt(nodeState(node, P::LocalPosition, NodeTween::kY, {0, y, 0}, seconds,
                         RotateMode::Shortest, "moveLocalY"),
               "moveLocalY");
}
Tween Tween::rotate(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return adopt(nodeState(node, P::Rotation, NodeTween::kAll, degrees, seconds, mode, "rotate"),
               "rotate");
}
Tween Tween::rotateLocal(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return adopt(
      nodeState(node, P::LocalRotation, NodeTween::kAll, degrees, seconds, mode, "rotateLocal"),
      "rotateLocal");
}
Tween Tween::scaleLocal(Node* node, Vec3 scale, float seconds) {
  return adopt(nodeState(node, P::LocalScale, NodeTween::kAll, scale, seconds, RotateMode::Shortest,
                         "scaleLocal"),
               "scaleLocal");
}

Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float end,
                float seconds) {
  if (!get || !set) {
    log::error("Tween: to skipped: it needs a getter and a setter.");
    return {};
  }
  auto s = std::make_shared<NumberTween>();
  s->get = std::move(get);
  s->set = std::move(set);
  s->end = end;
  s->duration = checkedSeconds(seconds, "to");
  return adopt(std::move(s), "to");
}

Tween Tween::toInt(std::function<int()> get, std::function<void(int)> set, int end, float seconds) {
  if (!get || !set) {
    log::error("Tween: toInt skipped: it needs a getter and a setter.");
    return {};
  }
  auto s = std::make_shared<NumberTween>();
  s->get = [get = std::move(get)] { return static_cast<float>(get()); };
  s->set = [set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); };
  s->end = static_cast<float>(end);
  s->duration = checkedSeconds(seconds, "toInt");
  return adopt(std::move(s), "toInt");
}

Tween Tween::number(float from, float to, float seconds, std::function<void(float)> set) {
  if (!set) {
    log::error("Tween: number skipped: it needs a setter.");
    return {};
  }
  auto s = std::make_shared<NumberTween>();
  s->from = from;
  s->end = to;
  s->set = std::move(set);
  s->duration = checkedSeconds(seconds, "number");
  return adopt(std::move(s), "number");
}

}  // namespace fl
