#pragma once
// Shared helpers for the asset tests: a fresh temporary folder per test (and process), files
// written into it, bundles built in memory, and the error lines logged meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/bundle_writer.h"
#include "engine/core/log.h"

namespace fl::testing {

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps suites that run at once on one machine (other checkouts) apart.
    dir = std::filesystem::temp_directory_path() /
          ("flushline-assets-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    oldSink = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    log::setSink(oldSink);
    std::filesystem::remove_all(dir);
  }

  /// Writes `bytes` to dir/relative (folders created).
  std::filesystem::path write(const std::string& relative, const std::string& bytes) {
    auto path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// A bundle's bytes holding these entries (path, content).
  static std::vector<std::uint8_t> zipOf(
      std::initializer_list<std::pair<std::string, std::string>> entries) {
    BundleWriter writer;
    for (const auto& [path, bytes] : entries) writer.add(path, bytes);
    return writer.toBytes();
  }

  std::filesystem::path dir;
  std::vector<std::string> errors;
  log::Sink oldSink;
};

}  // namespace fl::testing
