/*
 * Replaces the log's sink with one that keeps a copy of each error line and drops other levels,
 * then puts the earlier sink back when the object is destroyed.
 */
#pragma once
// Collects the error lines logged while it lives.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fl::test {

class ErrorLog {
 public:
  ErrorLog() {
    old_ = log::setSink([this](LogLevel l, std::string_view s) {
      if (l == LogLevel::Error) lines.emplace_back(s);
    });
  }
  ~ErrorLog() { log::setSink(old_); }
  bool contains(std::string_view part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  log::Sink old_;
};

}  // namespace fl::test
