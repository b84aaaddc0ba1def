#pragma once
// Test helpers: a fresh temporary folder per test and a capture of error log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fl::test {

/// A new folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "flushline-storage-XXXXXX");
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Collects error lines while alive (other lines are dropped).
class ErrorLog {
 public:
  ErrorLog() {
    previous_ = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { log::setSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  log::Sink previous_;
};

}  // namespace fl::test
