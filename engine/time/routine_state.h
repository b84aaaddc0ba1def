#pragma once
// Internal: the scheduler's record of one started routine (shared by its sub-routines).
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/time/routine.h"

namespace fl {

class Component;

struct RoutineState {
  enum class Wait { None, Seconds, Frame, Condition, Predicate };
  RoutineId id = 0;
  Component* owner = nullptr;
  ObjectId ownerId;
  Routine::Handle root;
  std::coroutine_handle<> current;
  Wait wait = Wait::None;
  double resumeAt = 0;
  uint64_t waitFrame = 0;
  std::shared_ptr<WaitCondition> condition;
  std::function<bool()> predicate;
  bool running = false;
  bool done = false;
  bool stopped = false;
  bool failed = false;
};

}  // namespace fl
