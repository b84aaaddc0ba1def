#pragma once
// Shared by the fuzz targets: a quiet log (the parsers log one line per refusal, which would
// drown the fuzzer's own output) and the input as text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fl::fuzz {

/// Drops every log line for the life of the process (set once, from the first input on).
inline void quietLog() {
  static bool done = [] {
    log::setSink([](LogLevel, std::string_view) {});
    return true;
  }();
  (void)done;
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Splits the input at the first NUL byte: a head (a method name, a key...) and the rest.
inline std::pair<std::string, std::string> split(std::string_view in) {
  size_t nul = in.find('\0');
  if (nul == std::string_view::npos) return {std::string(), std::string(in)};
  return {std::string(in.substr(0, nul)), std::string(in.substr(nul + 1))};
}

}  // namespace fl::fuzz

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"

namespace fl::fuzz {

/// Reads resources and bundles from the game's own build (the fuzz build makes neither).
inline void useGameBuild() {
  Resources::setRoot(std::string(FLUSHLINE_BINARY_DIR) + "/resources");
  AssetBundle::setStreamingFolder(std::string(FLUSHLINE_BINARY_DIR) + "/StreamingAssets");
}

/// A private folder for this process, made empty once and removed when the process exits.
inline const std::filesystem::path& scratch(const std::string& name) {
  // Never destroyed, so the exit handler may still read it.
  static const std::filesystem::path* dir = [&] {
    auto* d =
        new std::filesystem::path(std::filesystem::temp_directory_path() /
                                  ("flushline-fuzz-" + name + "-" + std::to_string(::getpid())));
    std::error_code ec;
    std::filesystem::remove_all(*d, ec);
    std::filesystem::create_directories(*d);
    return d;
  }();
  static bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return *dir;
}

}  // namespace fl::fuzz
