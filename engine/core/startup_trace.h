#pragma once
// Start-up trace: where the time between the process start and the first presented frame goes.
// Off unless enabled (--trace-startup); when off every call costs one flag test.
//
//   startup_trace::mark("settings opened");       // a phase ended: ms since the last mark
//   { startup_trace::Span s("image decoding"); ... }   // time added to a kind of work
//   startup_trace::report();                      // prints every phase, then every kind
//
// Lines are "startup <phase> <ms>" (phases in order, then "startup total <ms>" and
// "startup reported at <microseconds since 1970>", the wall clock of the report) and
// "startup within <kind> <ms> (<count>)" for the kinds of work, which run inside the phases,
// then "startup resident after <phase> <MiB>": the process's resident memory at each phase's end.
// Phases may end on other threads than the main one (the window run loads while its window
// opens); each phase is the time since the one before it ended, whichever thread that was.
#include <chrono>

namespace fl::startup_trace {

void enable(bool on);
bool enabled();
/// Ends a phase named `phase` (a string literal) now.
void mark(const char* phase);
/// Prints the report once (later calls do nothing).
void report();

/// Adds the time from its making to its end to the kind `kind` (a string literal).
class Span {
 public:
  explicit Span(const char* kind) : kind_(enabled() ? kind : nullptr) {
    if (kind_) start_ = std::chrono::steady_clock::now();
  }
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  const char* kind_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace fl::startup_trace
