/*
 * Collects phase times and times per kind of work in one process-wide State and prints them once.
 * mark() closes a phase by measuring from the previous mark, and a Span adds its lifetime to its
 * kind when it is destroyed. Both append under the same mutex. Tracing has to be enabled before
 * the marks and spans that should count, since earlier ones are dropped.
 */
#include "engine/core/startup_trace.h"

#include <unistd.h>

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
  // Declared after start because it copies it; the first phase is therefore measured from static
  // initialisation.
  Clock::time_point last = start;
  struct Phase {
    const char* name;
    double ms;
    double residentMiB;  // at its end; below 0 when unknown
  };
  std::vector<Phase> phases;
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

// The process's resident memory now (Linux); below 0 elsewhere.
double residentMiB() {
  long pages = -1, resident = -1;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
  }
  // statm counts in pages, so 25600 resident pages of 4096 bytes give 100 MiB.
  return resident < 0 ? -1 : double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The most the process has held resident so far (Linux); below 0 elsewhere.
double peakResidentMiB() {
  double kib = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %lf", &kib) == 1) break;
    std::fclose(f);
  }
  return kib < 0 ? -1 : kib / 1024;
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
  // Read before the lock and the clock, so the file access holds up no other thread and its cost
  // falls in the phase that is ending.
  double resident = residentMiB();
  std::lock_guard<std::mutex> hold(s.lock);
  Clock::time_point now = Clock::now();
  s.phases.push_back({phase, ms(now - s.last), resident});
  s.last = now;
}

void report() {
  State& s = state();
  if (!s.on || s.reported) return;
  std::lock_guard<std::mutex> hold(s.lock);
  s.reported = true;
  long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  for (auto& p : s.phases) std::printf("startup %s %.1f\n", p.name, p.ms);
  // Runs to the last mark rather than to this call, so it equals the sum of the phases.
  std::printf("startup total %.1f\n", ms(s.last - s.start));
  std::printf("startup reported at %lld\n", now);
  for (auto& p : s.phases)
    if (p.residentMiB >= 0)
      std::printf("startup resident after %s %.1f MiB\n", p.name, p.residentMiB);
  if (double peak = peakResidentMiB(); peak >= 0)
    std::printf("startup resident at most %.1f MiB\n", peak);
  for (const Kind& k : s.kinds) std::printf("startup within %s %.1f (%d)\n", k.name, k.ms, k.count);
  std::fflush(stdout);
}

Span::~Span() {
  if (!kind_) return;
  double t = ms(Clock::now() - start_);
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  // Kinds are compared by text, since equal literals in different files may have different
  // addresses.
  for (Kind& k : s.kinds)
    if (std::strcmp(k.name, kind_) == 0) {
      k.ms += t;
      ++k.count;
      return;
    }
  s.kinds.push_back({kind_, t, 1});
}

}  // namespace fl::startup_trace
