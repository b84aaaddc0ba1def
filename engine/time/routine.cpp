/*
 * Links coroutines into a chain that shares one RoutineState. Awaiting a sub-routine passes it the
 * parent's state and handle and jumps into it; a wait records which coroutine to resume and what
 * it waits for; the end of a sub-routine leads back to its parent. When the outermost routine
 * ends, or an exception escapes, the state is marked done instead.
 */
#include "engine/time/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/time/routine_state.h"

namespace fl {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
  RoutineState* state = parent.promise().state;
  h_.promise().state = state;
  h_.promise().continuation = parent;
  // The innermost coroutine is now the one to resume, not the parent that awaits it.
  if (state) state->current = h_;
  return h_;
}

namespace {
void beginWait(std::coroutine_handle<Routine::promise_type> h, RoutineState::Wait kind) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->current = h;
  s->wait = kind;
  s->waitFrame = World::current().clock().frameCount;
}
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  beginWait(h, RoutineState::Wait::Seconds);
  if (RoutineState* s = h.promise().state) s->resumeAt = World::current().clock().time + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  beginWait(h, RoutineState::Wait::Frame);
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  beginWait(h, RoutineState::Wait::Condition);
  if (RoutineState* s = h.promise().state) s->condition = condition;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  beginWait(h, RoutineState::Wait::Predicate);
  if (RoutineState* s = h.promise().state) s->predicate = predicate;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  RoutineState* s = p.state;
  // The failed flag is shared by the chain, so an exception in a sub-routine also ends its
  // callers: the parent is not resumed and control returns to whoever resumed the routine.
  if (p.continuation && !(s && s->failed)) {
    if (s) {
      s->current = p.continuation;
      s->wait = RoutineState::Wait::None;
    }
    return p.continuation;
  }
  if (s) s->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled, to reach its message.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  log::error("Routine stopped by an exception: " + what);
  if (state) state->failed = true;
}

}  // namespace fl
