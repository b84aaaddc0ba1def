#include "engine/core/startup_trace.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace fl::startup_trace {

namespace {

using Clock = std::chrono::steady_clock;

struct Kind {
  const char* name;
  double ms = 0;
  int count = 0;
};

struct State {
  bool on = false;
  bool reported = false;
  Clock::time_point start = Clock::now();  // at static initialisation, before main
  Clock::time_point last = start;
  std::vector<std::pair<const char*, double>> phases;
  std::vector<Kind> kinds;
  std::mutex lock;  // spans may end on decoding threads
};

State& state() {
  static State s;
  return s;
}
// Made at start-up so the process start is taken before main runs.
[[maybe_unused]] State& g_early = state();

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

void enable(bool on) {
  state().on = on;
}

bool enabled() {
  return state().on;
}

void mark(const char* phase) {
  State& s = state();
  if (!s.on) return;
  std::lock_guard<std::mutex> hold(s.lock);
  Clock::time_point now = Clock::now();
  s.phases.emplace_back(phase, ms(now - s.last));
  s.last = now;
}

void report() {
  State& s = state();
  if (!s.on || s.reported) return;
  std::lock_guard<std::mutex> hold(s.lock);
  s.reported = true;
  for (auto& [phase, t] : s.phases) std::printf("startup %s %.1f\n", phase, t);
  std::printf("startup total %.1f\n", ms(s.last - s.start));
  for (const Kind& k : s.kinds) std::printf("startup within %s %.1f (%d)\n", k.name, k.ms, k.count);
  std::fflush(stdout);
}

Span::~Span() {
  if (!kind_) return;
  double t = ms(Clock::now() - start_);
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  for (Kind& k : s.kinds)
    if (std::strcmp(k.name, kind_) == 0) {
      k.ms += t;
      ++k.count;
      return;
    }
  s.kinds.push_back({kind_, t, 1});
}

}  // namespace fl::startup_trace
