#pragma once
// Routines: C++20 coroutines run by the engine once a frame, started on a component.
//
//   Routine walk(int i) { co_await wait(0.5f); co_await nextFrame(); co_await other(); }
//   component.startRoutine(walk(3));
//
// A routine runs at once up to its first co_await; later resumptions happen in the routine
// stage of a frame. It stops when its component's node is deactivated or destroyed, when its
// component is destroyed, or by stopRoutine/stopAllRoutines. A stopped routine's frame is
// destroyed, releasing what it holds (a web request in flight, say).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace fl {

/// Something a routine can wait for, polled once a frame (web requests implement it).
class WaitCondition {
 public:
  virtual ~WaitCondition() = default;
  virtual bool done() const = 0;
};

struct RoutineState;

/// The coroutine type. Move-only; owns its coroutine frame until handed to startRoutine.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return bool(h_); }

  // Awaiting a routine runs it as a sub-routine; the caller resumes when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Waits this many seconds of scaled frame time; 0 resumes on the next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes in the first routine stage where the condition reports done.
// WaitFor and WaitUntil have constructors on purpose: g++ 12 destroys a co_awaited aggregate
// temporary twice, which frees what it holds while the routine still waits on it.
struct WaitFor {
  explicit WaitFor(std::shared_ptr<WaitCondition> c) : condition(std::move(c)) {}
  std::shared_ptr<WaitCondition> condition;
  bool await_ready() const noexcept { return !condition || condition->done(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes in the first routine stage where the predicate is true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
  return {seconds};
}
inline NextFrame nextFrame() {
  return {};
}

struct Routine::promise_type {
  RoutineState* state = nullptr;
  std::coroutine_handle<> continuation;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

/// Identifies a started routine, for stopRoutine. 0 is no routine.
using RoutineId = uint64_t;

}  // namespace fl
