#pragma once
// Test support: a video presenter that keeps the answers it is handed, and a log capture.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fl::test {

/// Stands in for an on-screen video: keeps each answer so a test can finish or close it.
struct PresenterProbe {
  std::vector<std::function<void(bool)>> answers;
  /// Set to answer inside the presenter's own call.
  std::optional<bool> answerAtOnce;

  std::function<void(std::function<void(bool)>)> presenter() {
    return [this](std::function<void(bool)> answer) {
      answers.push_back(answer);
      if (answerAtOnce) answer(*answerAtOnce);
    };
  }
};

/// Collects the log lines written while it lives, as "I:..." / "W:..." / "E:...".
struct LogLines {
  LogLines() {
    previous = log::setSink([this](LogLevel level, std::string_view line) {
      lines.push_back(std::string(level == LogLevel::Error     ? "E:"
                                  : level == LogLevel::Warning ? "W:"
                                                               : "I:") +
                      std::string(line));
    });
  }
  ~LogLines() { log::setSink(previous); }
  std::vector<std::string> lines;
  log::Sink previous;
};

}  // namespace fl::test
