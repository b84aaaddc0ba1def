#pragma once
// Test support: runs the built game headless with a script and reads the dump it leaves, and
// boots the real first scene inside a test world. Header only; the including test target
// defines FLUSHLINE_BIN (the flushline binary) where it plays the binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/case_name.h"

namespace fl::test {

/// A fresh temporary folder named after the running test, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            folderSafe(prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                       "-" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The dump of a headless run, with lookups by node path.
struct GameDump {
  nlohmann::json doc;
  std::string output;  // what the game printed

  bool valid() const { return !doc.is_discarded() && doc.is_object(); }
  const nlohmann::json* node(const std::string& path) const {
    if (!valid()) return nullptr;
    for (auto& n : doc["nodes"])
      if (n["path"] == path) return &n;
    return nullptr;
  }
  /// The node exists and is active in the hierarchy.
  bool shown(const std::string& path) const {
    const nlohmann::json* n = node(path);
    return n && (*n)["activeInHierarchy"].get<bool>();
  }
  /// A field of a node's dump entry ("sprite", "text", "clip"...) as text; "" when absent.
  std::string field(const std::string& path, const std::string& key) const {
    const nlohmann::json* n = node(path);
    if (!n || !n->contains(key)) return "";
    const nlohmann::json& v = (*n)[key];
    return v.is_string() ? v.get<std::string>() : v.dump();
  }
  /// A stored setting's value as JSON text, "absent" when not stored.
  std::string setting(const std::string& key) const {
    if (!valid() || !doc["settings"].contains(key)) return "absent";
    return doc["settings"][key]["value"].dump();
  }
};

#ifdef FLUSHLINE_BIN
/// Plays the built game headless: `events` is the inside of the script's "events" array,
/// `options` more launch options. The data folder is `folder`/data, kept between calls.
inline GameDump playGame(const std::filesystem::path& folder, const std::string& events,
                         const std::string& options = "") {
  std::string script = (folder / "script.json").string();
  std::string dumpFile = (folder / "dump.json").string();
  std::filesystem::remove(dumpFile);
  std::ofstream(script) << R"({"events": [)" << events << "]}";
  std::string cmd = std::string(FLUSHLINE_BIN) + " --headless --script " + script + " --data-dir " +
                    (folder / "data").string() + " --dump-on-exit " + dumpFile + " " + options +
                    " 2>&1";
  GameDump d;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) d.output.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(status, 0) << d.output;
  std::ifstream in(dumpFile);
  d.doc = nlohmann::json::parse(in, nullptr, false);
  return d;
}
#endif

}  // namespace fl::test
