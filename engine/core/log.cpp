#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace fl::log {
namespace {
Sink& currentSink() {
  static Sink sink;
  return sink;
}
void write(LogLevel level, std::string_view line) {
  // Lines come from worker threads too (decoding, loading): one at a time, whole. Recursive: a
  // sink may log.
  static std::recursive_mutex lock;
  std::lock_guard<std::recursive_mutex> hold(lock);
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

void info(std::string_view line) {
  write(LogLevel::Info, line);
}
void warning(std::string_view line) {
  write(LogLevel::Warning, line);
}
void error(std::string_view line) {
  write(LogLevel::Error, line);
}

std::string excerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t cut = maxBytes;
  // Back up over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

Sink setSink(Sink sink) {
  Sink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

}  // namespace fl::log
