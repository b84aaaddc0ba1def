/*
 * Implements tween handles and the functions that start tweens. A handle does not point at its
 * tween: find() looks it up on each call, either as a state object in a slot or as a record in a
 * store, and returns an empty result when it is gone, so calls on an ended tween do nothing.
 * Helpers such as visit() hide which of the two it is. Starting runs the other way: a factory
 * checks its arguments, adds a record to the current world's store, fills it in and returns a
 * handle made of serial, store number and kind.
 */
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

/// Calls fn with the settings and progress behind a live handle: a sequence's state or a store
/// record (the same field names, in double or float seconds).
template <class R, class F>
R visit(TweenWhere& s, F&& fn) {
  // fn is compiled for both types, so it may use only names they share. Where the layout differs,
  // as with loops, an overload such as setLoopsOf() bridges it.
  if (s.place == TweenPlace::State) return fn(static_cast<TweenCommon&>(*s.state));
  return fn(s.store->record(s.place, s.index));
}

/// Makes a record's cold part (delay, loops, target) before one of them is set.
void makeCold(TweenWhere& s) {
  if (s.place != TweenPlace::State) s.store->cold(s.place, s.index);
}

TweenCallbacks* callbacksOf(TweenWhere s) {
  if (!s) return nullptr;
  if (s.place == TweenPlace::State) return &s.state->cb;
  return &s.store->callbacks(s.place, s.index);
}

/// The tween that pauses and ends for this one: its sequence, or itself.
bool pausedOf(TweenWhere& s) {
  if (s.place == TweenPlace::State) return s.state->root()->paused;
  return s.store->record(s.place, s.index).paused;
}

void setPaused(TweenWhere& s, bool paused) {
  // The flag is kept on the root, so pausing or resuming one tween of a sequence does the same to
  // the whole sequence.
  if (s.place == TweenPlace::State)
    s.state->root()->paused = paused;
  else
    s.store->record(s.place, s.index).paused = paused;
}

bool deadOf(TweenWhere& s) {
  return visit<bool>(s, [](auto& c) { return c.dead; });
}

void setLoopsOf(TweenCommon& c, int loops) {
  c.loops = loops;
}
void setLoopsOf(TweenRecord& r, int loops) {
  // cold is not checked here, so makeCold() has to run first, as it does in Tween::setLoops().
  r.cold->loops = loops;
}

}  // namespace

TweenHandle::TweenHandle(uint32_t slot)
    : slot_(slot), generation_(slot ? tween_slots::generationOf(slot) : 0) {}

TweenWhere TweenHandle::find() const {
  // The serial decides how the other two fields are read. At 0 they are a slot and its generation;
  // otherwise slot_ holds the store's number and generation_ the TweenPlace, as startNode() and
  // the number factories fill them. A store record therefore needs a serial other than 0.
  if (serial_ == 0) {
    TweenState* state = tween_slots::find(slot_, generation_);
    if (!state) return {};
    return {TweenPlace::State, 0, nullptr, state};
  }
  TweenStore* store = TweenStore::byNumber(slot_);
  if (!store) return {};
  return store->locate(static_cast<TweenPlace>(generation_), serial_);
}

bool TweenHandle::isActive() const {
  TweenWhere s = find();
  if (!s) return false;
  if (s.place == TweenPlace::State) {
    // A tween in a sequence is as active as its root, even when its own step is over. The target
    // is tested as well as the dead flag, because a tween whose target was lost may not be marked
    // dead yet.
    TweenState* r = s.state->root();
    return !r->dead && !r->lostTarget();
  }
  TweenRecord& r = s.store->record(s.place, s.index);
  return !r.dead && !r.lostTarget();
}

bool TweenHandle::isPlaying() const {
  TweenWhere s = find();
  return s && isActive() && !pausedOf(s);
}

void TweenHandle::kill(bool complete) {
  TweenWhere s = find();
  if (!s) return;
  if (s.place == TweenPlace::State)
    s.state->kill(complete);
  else
    s.store->kill(s.place, s.index, complete);
}

void TweenHandle::pause() {
  if (TweenWhere s = find()) setPaused(s, true);
}

void TweenHandle::play() {
  if (TweenWhere s = find()) setPaused(s, false);
}

double TweenHandle::elapsed() const {
  // Finished passes plus the time in the current one: loopIndex 2, duration 1.5 and loopTime 0.5
  // give 3.5. The cast makes the product a double even for a record that counts in float.
  TweenWhere s = find();
  if (!s) return 0;
  return visit<double>(
      s, [](auto& c) { return static_cast<double>(c.loopIndex) * c.duration + c.loopTime; });
}

// The length of a single pass; neither loops nor delay are counted in.
double TweenHandle::duration() const {
  TweenWhere s = find();
  return s ? visit<double>(s, [](auto& c) { return c.duration; }) : 0;
}

int64_t TweenHandle::completedLoops() const {
  TweenWhere s = find();
  return s ? visit<int64_t>(s, [](auto& c) { return c.loopIndex; }) : 0;
}

void TweenHandle::setDelayOf(float seconds) {
  TweenWhere s = find();
  if (!s || deadOf(s)) return;
  bool started = visit<bool>(s, [](auto& c) { return c.started; });
  // A sequence adds the child's span, delay included, to its own length when the child is
  // appended. A delay changed later would no longer match the start times of the items behind it.
  if (started || (s.place == TweenPlace::State && s.state->parent)) {
    log::warning("Tween: setDelay skipped: the tween already started or belongs to a sequence.");
    return;
  }
  // Written as a negated test so that NaN is refused too; seconds < 0 would be false for it.
  if (!(seconds >= 0) || std::isinf(seconds)) {
    log::error("Tween: setDelay skipped: seconds must be a finite number >= 0.");
    return;
  }
  makeCold(s);
  visit<void>(s, [seconds](auto& c) { c.setDelay(seconds); });
}

void TweenHandle::setTargetOf(Node* target) {
  TweenWhere s = find();
  if (!s || deadOf(s)) return;
  if (s.place == TweenPlace::Node) {
    // A node tween moves its target: it takes another node, never none.
    if (!target) {
      log::warning("Tween: setTarget skipped: a node tween needs a node.");
      return;
    }
    // The cast holds because the place was just found to be Node. Other kinds go on below, where a
    // null target is passed along.
    static_cast<NodeRecord&>(s.store->record(s.place, s.index)).setTarget(target);
    return;
  }
  makeCold(s);
  visit<void>(s, [target](auto& c) { c.setTarget(target); });
}

void TweenHandle::setGuardOf(std::function<bool()> fn) {
  // This and the three setters below replace the function set before; they do not add a second
  // one.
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
  // The ease is not in a record's cold part, so no makeCold() is needed, and it can be changed
  // while the tween runs.
  if (TweenWhere s = find()) visit<void>(s, [ease](auto& c) { c.ease = ease; });
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  TweenWhere s = find();
  if (!s || deadOf(s)) return *this;
  // As with the delay, the sequence has already counted this tween's loops into its length.
  if (s.place == TweenPlace::State && s.state->parent) {
    log::error("Tween: setLoops skipped: the tween belongs to a sequence.");
    return *this;
  }
  makeCold(s);
  visit<void>(s, [count, type](auto& c) {
    // A negative count becomes -1 for endless, and 0 becomes 1, so -5 gives -1 and 0 gives a
    // single pass.
    setLoopsOf(c, count < 0 ? -1 : std::max(count, 1));
    c.loopType = type;
  });
  return *this;
}

// --- factories --------------------------------------------------------------------------

namespace {

// Kept out of line so that building the message adds no code to the callers' usual path.
[[gnu::noinline, gnu::cold]] float badSeconds(const char* what) {
  log::warning(std::string("Tween: ") + what + ": seconds must be a finite number >= 0; using 0.");
  return 0;
}

/// Seconds made safe: negative or not a number counts as 0 (with a warning).
inline float checkedSeconds(float seconds, const char* what) {
  if (seconds >= 0 && !std::isinf(seconds)) [[likely]]
    return seconds;
  return badSeconds(what);
}

using P = NodeTweenMotion::Property;

// Returns a null store so that storeFor() can log and fail in one statement.
[[gnu::noinline, gnu::cold]] TweenStore* noWorld(const char* what) {
  log::error(std::string("Tween: ") + what + " not started: there is no world to run it.");
  return nullptr;
}

/// The current world's tween store, or null (with an error line) when there is no world.
inline TweenStore* storeFor(const char* what) {
  TweenSystem* system = TweenSystem::current();
  if (!system) [[unlikely]]
    return noWorld(what);
  return &system->store();
}

}  // namespace

/// Starts a node tween; the node is its target. A gone handle when it did not start.
Tween Tween::startNode(Node* node, uint8_t property, uint8_t axes, Vec3 end, float seconds,
                       RotateMode mode, const char* what) {
  if (!node) {
    log::error(std::string("Tween: ") + what + " skipped: no node.");
    return {};
  }
  // Bad seconds do not stop the tween, which then starts with a duration of 0. A missing node or
  // world does, and yields an empty handle.
  float duration = checkedSeconds(seconds, what);
  TweenStore* store = storeFor(what);
  if (!store) return {};
  uint64_t serial = 0;
  // addNode() also hands back the serial, which find() later needs together with the store number
  // and the kind.
  NodeRecord& r = store->addNode(node, serial);
  r.motion.property = static_cast<P>(property);
  r.motion.axes = axes;
  r.motion.rotateMode = mode;
  r.motion.end = end;
  r.setDuration(duration);
  return Tween(serial, store->number(), static_cast<uint32_t>(TweenPlace::Node));
}

namespace {

constexpr uint8_t kAll = NodeTweenMotion::kAll, kX = NodeTweenMotion::kX, kY = NodeTweenMotion::kY;
constexpr RotateMode kShortest = RotateMode::Shortest;
constexpr uint8_t prop(P p) {
  return static_cast<uint8_t>(p);
}

}  // namespace

Tween Tween::move(Node* node, Vec3 position, float seconds) {
  return startNode(node, prop(P::Position), kAll, position, seconds, kShortest, "move");
}
Tween Tween::moveX(Node* node, float x, float seconds) {
  // The zeros only fill the vector; the kX mask names the one axis meant. The other single-axis
  // moves work the same way.
  return startNode(node, prop(P::Position), kX, {x, 0, 0}, seconds, kShortest, "moveX");
}
Tween Tween::moveY(Node* node, float y, float seconds) {
  return startNode(node, prop(P::Position), kY, {0, y, 0}, seconds, kShortest, "moveY");
}
Tween Tween::moveLocal(Node* node, Vec3 position, float seconds) {
  return startNode(node, prop(P::LocalPosition), kAll, position, seconds, kShortest, "moveLocal");
}
Tween Tween::moveLocalX(Node* node, float x, float seconds) {
  return startNode(node, prop(P::LocalPosition), kX, {x, 0, 0}, seconds, kShortest, "moveLocalX");
}
Tween Tween::moveLocalY(Node* node, float y, float seconds) {
  return startNode(node, prop(P::LocalPosition), kY, {0, y, 0}, seconds, kShortest, "moveLocalY");
}
Tween Tween::rotate(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return startNode(node, prop(P::Rotation), kAll, degrees, seconds, mode, "rotate");
}
Tween Tween::rotateLocal(Node* node, Vec3 degrees, float seconds, RotateMode mode) {
  return startNode(node, prop(P::LocalRotation), kAll, degrees, seconds, mode, "rotateLocal");
}
Tween Tween::scaleLocal(Node* node, Vec3 scale, float seconds) {
  return startNode(node, prop(P::LocalScale), kAll, scale, seconds, kShortest, "scaleLocal");
}

Tween::NumberStart Tween::startNumber(float from, float end, float seconds, const char* what) {
  // The common case without a call: the world asked about before, room in the store.
  TweenSystem* system = TweenSystem::cached();
  // These tests replace checkedSeconds() and storeFor(). If one fails, NaN seconds included, the
  // slow path repeats the checks in full, with their log lines, and can still start the tween.
  if (system && seconds >= 0 && !std::isinf(seconds) && system->store().hasNumberRoom())
      [[likely]] {
    TweenStore& store = system->store();
    // a.get and a.set point at the record's function slots, which the calling factory fills before
    // it returns the handle.
    TweenStore::NumberAdded a = store.addNumberInRoom(from, end, seconds, false);
    return {a.get, a.set, a.serial, store.number(), static_cast<uint32_t>(TweenPlace::Number)};
  }
  return startNumberSlowly(from, end, seconds, what);
}

Tween::NumberStart Tween::startNumberSlowly(float from, float end, float seconds,
                                            const char* what) {
  float duration = checkedSeconds(seconds, what);
  TweenStore* store = storeFor(what);
  // The empty result has a null set pointer, which the factories test to see that no tween was
  // started.
  if (!store) return {};
  TweenStore::NumberAdded a = store->addNumber(from, end, duration);
  return {a.get, a.set, a.serial, store->number(), static_cast<uint32_t>(TweenPlace::Number)};
}

Tween Tween::startRawSlowly(const void* getOps, uintptr_t get0, uintptr_t get1, const void* setOps,
                            uintptr_t set0, uintptr_t set1, float from, float end, float seconds) {
  // Only a tween made with a getter brings getOps, so its presence picks the name for the log
  // lines.
  NumberStart s = startNumberSlowly(from, end, seconds, getOps ? "to" : "number");
  if (!s.set) return {};
  // Each function arrives taken apart, as an operations pointer and two words, and adopt() puts it
  // into the record's slot.
  s.get->adopt(getOps, get0, get1);
  s.set->adopt(setOps, set0, set1);
  return Tween(s.serial, s.store, s.kind);
}

Tween Tween::refused(const char* line) {
  log::error(line);
  return {};
}

Tween Tween::to(TweenFn<float()> get, TweenFn<void(float)> set, float end, float seconds) {
  if (!get || !set) return refused("Tween: to skipped: it needs a getter and a setter.");
  // The 0 only fills the from argument, as the start value is the getter's to give. The getter is
  // not called here.
  NumberStart s = startNumber(0, end, seconds, "to");
  if (!s.set) return {};
  *s.get = std::move(get);
  *s.set = std::move(set);
  return Tween(s.serial, s.store, s.kind);
}

Tween Tween::toInt(TweenFn<int()> get, TweenFn<void(int)> set, int end, float seconds) {
  if (!get || !set) return refused("Tween: toInt skipped: it needs a getter and a setter.");
  // The tween runs in float, which holds whole numbers exactly up to 16777216.
  NumberStart s = startNumber(0, static_cast<float>(end), seconds, "toInt");
  if (!s.set) return {};
  s.get->emplace([get = std::move(get)] { return static_cast<float>(get()); });
  // Rounds to the nearest whole number, halves away from zero: 2.5 sets 3 and -2.5 sets -3. A
  // plain cast would cut 9.99 down to 9.
  s.set->emplace([set = std::move(set)](float v) { set(static_cast<int>(std::lround(v))); });
  return Tween(s.serial, s.store, s.kind);
}

Tween Tween::number(float from, float to, float seconds, TweenFn<void(float)> set) {
  if (!set) return refused("Tween: number skipped: it needs a setter.");
  // The start value is given, so only the setter's slot is filled and s.get is left as it is.
  NumberStart s = startNumber(from, to, seconds, "number");
  if (!s.set) return {};
  *s.set = std::move(set);
  return Tween(s.serial, s.store, s.kind);
}

}  // namespace fl
