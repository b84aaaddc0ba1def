#pragma once
// LmTimer: the kit's one-shot and repeating timers on the frame clock.
//
// Every timer lives in one list, advanced once a frame by the tick routine of the LmTimer
// component on the node "TimerNode" (made on first use, survives scene changes). Each pass adds
// the frame's scaled time to every timer; a timer that reaches its life fires once, keeping the
// surplus (no catching up: at most one firing per timer per pass). A one-shot leaves the list
// before its function runs. Timers made during a pass are visited in the same pass; removing a
// timer at or before the current position skips the one that shifts into it this pass. While
// the app is paused the routine stops and the timers keep their time.
//
// A function that throws is contained: the error is logged and the other timers keep running.
// Ids start at 1001 and are never reused during a run. Main thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace kit {

/// Identity of a late-call function: the same operation on the same object.
struct TimerFuncKey {
  const void* object = nullptr;
  std::string operation;
  bool operator==(const TimerFuncKey& o) const {
    return object == o.object && operation == o.operation;
  }
  /// Ordered by object, then operation (spelled out: not every standard library's strings
  /// have a three-way comparison yet).
  bool operator<(const TimerFuncKey& o) const {
    if (object != o.object) return std::less<const void*>()(object, o.object);
    return operation < o.operation;
  }
};

/// One timer.
struct TimerComponent {
  int tag = 0;
  /// Seconds accumulated since the last firing.
  float tm = 0;
  /// The delay or interval, seconds.
  float life = 0;
  /// Firings left; 1 for a one-shot; 0 or below repeats without end.
  int count = 1;
  std::function<void()> func;
  /// Set for late calls (CallerLate), so that firing frees the function.
  std::shared_ptr<TimerFuncKey> key;
};

class LmTimer : public fl::Component {
  FL_COMPONENT(LmTimer)

 public:
  void start() override;
  void onApplicationPause(bool paused) override;

  /// Runs `func` every `interval` seconds, `times` times (-1: without end). Returns the id.
  static int SetInterval(float interval, std::function<void()> func, int times);
  /// Runs `func` once after `delay` seconds. Returns the id.
  static int SetTimeout(float delay, std::function<void()> func);
  /// A one-shot, ignored while the same function (`key`) already has a pending late call.
  static void CallerLate(float delay, TimerFuncKey key, std::function<void()> func);
  /// The timer with that id, or null (valid until the timer leaves the list).
  static TimerComponent* GetTimer(int tag);
  /// Cancels that timer; an unknown id changes nothing. A cancelled late call keeps its function
  /// blocked for later CallerLate calls.
  static void ClearTimer(int tag);
  static void ClearTimers();
  /// Makes the timer node; SetInterval calls it on first use.
  static void Init();

  /// Forgets every timer, the id counter and the node (tests, a new world).
  static void reset();

  static std::vector<std::shared_ptr<TimerComponent>> _components;
  static int _tagCount;
  static std::set<TimerFuncKey> lateChannel;
  static bool _inited;

 private:
  /// The tick routine; `passNow` makes its first pass at once (from start).
  fl::Routine tick(bool passNow);
  static void pass(float dt);
};

}  // namespace kit
