// The installed game, moved as a whole to another folder, plays level 1 from there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The result of one shell command. The exit code stays -1 when the command could not be started or
// did not end by a normal exit, so it can't be mistaken for success.
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// Runs a command line and gathers what it prints. The redirect is appended to the text, so in a
// line like `cd / && program` it covers the program and puts its errors into the same output.
Outcome shell(const std::string& cmd) {
  Outcome r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  // The pipe is read to its end first, so a command with much output can't block on a full pipe.
  // pclose gives a wait status, not an exit code, hence the macros below.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Installs the build into a temporary folder and renames that folder before the test body starts.
// A failed assertion in SetUp skips the body, while TearDown still clears the folder.
class MovedInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; a folder left under the same
    // id is cleared first.
    dir = fs::temp_directory_path() / ("flushline-install-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Outcome install =
        shell(std::string("\"") + CMAKE_COMMAND + "\" --install \"" + FLUSHLINE_BINARY_DIR +
              "\" --strip --prefix \"" + (dir / "first").string() + "\"");
    ASSERT_EQ(install.exitCode, 0) << install.output;
    // After the rename the install prefix no longer exists, so a program that kept that absolute
    // path would not find its data.
    fs::rename(dir / "first", dir / "moved");
    program = dir / "moved" / "bin" / "flushline";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays `events` with the moved program, started in a folder that holds no data, and returns
  // the dump written at `dumpFrame`.
  json play(json events, long dumpFrame) {
    fs::path dump = dir / "dump.json";
    // With the old dump gone, a run that writes none can't pass off the result of an earlier call
    // as its own.
    fs::remove(dump);
    events.push_back({{"frame", dumpFrame}, {"dump", dump.string()}});
    events.push_back({{"frame", dumpFrame + 1}, {"quit", true}});
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the program starts.
    std::ofstream(dir / "script.json") << json{{"events", events}}.dump();
    // A second call in the same test must not start from the progress saved by the first.
    fs::remove_all(dir / "state");
    Outcome r = shell("cd / && \"" + program.string() + "\" --headless --script \"" +
                      (dir / "script.json").string() + "\" --data-dir \"" +
                      (dir / "state").string() + "\" --set hasSignDays=int:7");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
    std::ifstream in(dump);
    // Exceptions are off: a missing or broken dump comes back as a discarded value, which callers
    // must check before reading nodes.
    return json::parse(in, nullptr, false);
  }
  // The pointer refers into the dump passed in, so that dump must outlive it. Null means no node
  // has the path.
  static const json* node(const json& dump, const std::string& path) {
    for (auto& n : dump["nodes"])
      if (n["path"] == path) return &n;
    return nullptr;
  }

  fs::path dir, program;
};

TEST_F(MovedInstall, CarriesNoPathOfTheBuild) {
  std::ifstream in(program, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A search in an empty string finds nothing, so an unreadable program would pass the two checks
  // below.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(FLUSHLINE_SOURCE_DIR), std::string::npos);
  EXPECT_EQ(bytes.find(FLUSHLINE_BINARY_DIR), std::string::npos);
}

// Plays twice: the first run only reads where the hint lines lie, the second repeats the same
// start and draws along them.
TEST_F(MovedInstall, PlaysLevelOneToItsWin) {
  const json start = {{"frame", 60}, {"press", "btnStartGamePvP"}};
  json shown = play(json::array({start}), 120);
  ASSERT_FALSE(shown.is_discarded());
  // The level's hint lines, as the level shows them.
  std::vector<std::vector<std::pair<double, double>>> lines;
  for (auto& n : shown["nodes"]) {
    std::string path = n["path"];
    if (path.find("/Level1(Clone)/teachLines/") == std::string::npos || !n.contains("linePoints"))
      continue;
    auto& line = lines.emplace_back();
    for (auto& p : n["linePoints"]) line.emplace_back(p[0].get<double>(), p[1].get<double>());
  }
  ASSERT_FALSE(lines.empty()) << "level 1 is on the screen";

  // A finger along each hint line: down on its start, a move about every 0.3 units a frame,
  // up on its end.
  json events = json::array({start});
  long frame = 120;
  for (auto& line : lines) {
    ASSERT_GE(line.size(), 2u);
    auto at = [](double x, double y) { return json::array({x, y}); };
    events.push_back(
        {{"frame", frame}, {"pointer", "down"}, {"world", at(line[0].first, line[0].second)}});
    for (size_t i = 1; i < line.size(); ++i) {
      auto [ax, ay] = line[i - 1];
      auto [bx, by] = line[i];
      // A segment 1.0 long gives ceil(3.33) = 4 moves of 0.25. The lower bound of 1 keeps one
      // move, and avoids a division by zero, when two points coincide.
      int steps = std::max(1, int(std::ceil(std::hypot(bx - ax, by - ay) / 0.3)));
      for (int s = 1; s <= steps; ++s)
        events.push_back({{"frame", ++frame},
                          {"pointer", "move"},
                          {"world", at(ax + (bx - ax) * s / steps, ay + (by - ay) * s / steps)}});
    }
    events.push_back({{"frame", ++frame},
                      {"pointer", "up"},
                      {"world", at(line.back().first, line.back().second)}});
    // Leaves a pause between lifting the finger and the next line's press.
    frame += 10;
  }
  json won = play(events, frame + 900);
  ASSERT_FALSE(won.is_discarded());
  const json* win = node(won, "Root/UICanvas/GameOverUI/winPanel");
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE((*win)["activeInHierarchy"].get<bool>());
  EXPECT_EQ(won["settings"]["curPvPLev"]["value"], 2) << "level 2 is next";
}

}  // namespace
