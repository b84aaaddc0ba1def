#include "engine/core/log.h"

#include <cstdio>

namespace fl::log {
namespace {
Sink& currentSink() {
  static Sink sink;
  return sink;
}
void write(LogLevel level, std::string_view line) {
  if (auto& s = currentSink()) {
    s(level, line);
    return;
  }
  FILE* out = level == LogLevel::Error ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}
}  // namespace

void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

Sink setSink(Sink sink) {
  Sink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

}  // namespace fl::log
