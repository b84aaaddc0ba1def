// Runs the built flushline binary headless with scripts and reads what it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// What one run of the binary left behind. The exit code is -1 when the command could not be
// started or did not exit normally, so it matches none of the codes 0, 1 and 2 the tests expect.
// The output holds stdout and stderr together.
struct RunResult {
  int exitCode;
  std::string output;
};

// The demo scene keeps these runs about the runner itself, not the game.
RunResult runGame(const std::string& prefix, const std::string& args) {
  // The demo scene is added only when the arguments name no scene themselves, so a test can hand
  // the game a broken one.
  std::string scene =
      args.find("--scene") == std::string::npos
          ? std::string(" --scene ") + FLUSHLINE_SOURCE_DIR + "/content/demo/demo_scene.json "
          : " ";
  // The whole line goes to a shell, so the prefix can change the environment, and quotes or $(...)
  // in the arguments are expanded before the game sees them.
  std::string cmd = prefix + " " + FLUSHLINE_BIN + scene + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  // The pipe is read to its end first, because closing it earlier could stop a game that still has
  // output to write. pclose returns a wait status, from which the exit code has to be unpacked.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
RunResult runGame(const std::string& args) {
  return runGame("", args);
}

// Gives each test its own folder for scripts, dumps and settings, named after the process and the
// test so that parallel runs do not meet.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          fl::test::folderSafe("flushline-headless-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Settings left in a folder of the same name would change what the run starts from.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Runs without --data-dir keep their settings in the test's folder too.
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the full path, ready for the command line. The temporary stream closes at the end of
  // its statement, so the text is written out before a game starts.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // A missing or malformed file yields a discarded value instead of an exception.
  json readJson(const std::string& name) {
    std::ifstream in(dir / name);
    return json::parse(in, nullptr, false);
  }
  fs::path dir;
};

TEST_F(Headless, ScriptDrivesFramesAndDumpsTheScene) {
  std::string dump = (dir / "d.json").string();
  std::string script = write("s.json", R"({"events": [
      {"frame": 5, "pointer": "down", "screen": [100, 200]},
      {"frame": 6, "pointer": "up", "screen": [100, 200]},
      {"frame": 120, "dump": ")" + dump + R"("},
      {"frame": 130, "quit": true}]})");
  RunResult r = runGame("--headless --script " + script + " --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Demo: pointer down at 100,200"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Headless run ended after 130 frames."), std::string::npos);
  json d = readJson("d.json");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["frame"], 120);
  const json* spinner = nullptr;
  for (auto& n : d["nodes"])
    if (n["path"] == "DemoRoot/Spinner") spinner = &n;
  ASSERT_NE(spinner, nullptr);
  // At 60 frames a second, frame 120 is 2 s in. One frame turns the spinner by 45 / 60 = 0.75
  // degrees, far more than the tolerance, so a dump taken a frame early or late fails.
  EXPECT_NEAR((*spinner)["rotation"].get<double>(), 90.0, 0.01) << "45 degrees a second, 2 s";
  EXPECT_EQ((*spinner)["components"], json::array({"DemoSpinner", "SpriteRenderer"}));
  EXPECT_EQ((*spinner)["sprite"], "toilet1");
  EXPECT_TRUE(d.contains("settings"));
}

TEST_F(Headless, SameScriptGivesTheSameDump) {
  std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
  // Neither run names a data folder, so both keep their settings under the fixture's XDG_DATA_HOME
  // and the second starts from what the first stored.
  for (auto& out : {a, b}) {
    RunResult r = runGame("--headless --frames 75 --seed 3 --dump-on-exit " + out);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  EXPECT_EQ(readJson("a.json"), readJson("b.json"));
}

// Exit code 1 stands for a file whose content cannot be used, even valid JSON of the wrong kind
// such as the array given as a scene. Code 2 stands for an option value that cannot be honoured.
TEST_F(Headless, BadInputStopsWithAnErrorNotACrash) {
  std::string bad = write("bad.json", "{not json");
  RunResult r = runGame("--headless --script " + bad);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("is not a JSON object"), std::string::npos) << r.output;
  RunResult s = runGame("--headless --scene " + write("scene.json", "[]"));
  EXPECT_EQ(s.exitCode, 1);
  RunResult o = runGame("--headless --screen 0x0");
  EXPECT_EQ(o.exitCode, 2);
}

TEST_F(Headless, TheReadmeShowsTheHelpWordForWord) {
  std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/README.md");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string readme = ss.str();
  // The heading includes the opening fence and its line break, so the compared text begins at the
  // first line inside the block.
  const std::string heading = "## The command line\n\n```\n";
  auto from = readme.find(heading);
  ASSERT_NE(from, std::string::npos);
  from += heading.size();
  auto to = readme.find("```", from);
  ASSERT_NE(to, std::string::npos);
  RunResult help = runGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  // The help ends with an empty line the block leaves out.
  std::string shown = help.output;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  EXPECT_EQ(readme.substr(from, to - from), shown + "\n");
}

TEST_F(Headless, AWindowRunWithoutADisplaySaysSoAndStops) {
  // Unsetting the variables makes the result the same on a desktop machine. SDL_VIDEODRIVER goes
  // too, since it could select a driver that needs no display.
  RunResult r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 3");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("No display to open the window on: run with --headless"),
            std::string::npos)
      << r.output;
}

TEST_F(Headless, AnEventAtTheLargestFrameNumberStillLetsTheScriptRun) {
  // The second event's frame is the largest signed 64-bit number, so adding even one to it would
  // overflow. The quit at frame 3 must still be reached.
  std::string script = write("s.json", R"({"events": [{"frame": 3, "quit": true},
      {"frame": 9223372036854775807, "dump": "never.json"}]})");
  RunResult r = runGame("--headless --script " + script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ended after 3 frames"), std::string::npos) << r.output;
}

TEST_F(Headless, AStoredTextThatIsNotUtf8DumpsOnEveryRun) {
  std::string out = (dir / "d.json").string();
  // The shell's printf turns \377 into the single byte 0xff. The second run sets nothing and reads
  // the stored text back from the same data folder, so both storing and loading are covered.
  for (const char* set : {" --set \"lastSignTime=string:$(printf 'a\\377b')\"", ""}) {
    RunResult r = runGame("--headless --frames 1 --data-dir " + dir.string() + set +
                          " --dump-on-exit " + out);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readJson("d.json")["settings"]["lastSignTime"]["value"],
              "a\xEF\xBF\xBD"
              "b");
  }
}

}  // namespace

namespace {
TEST_F(Headless, PresetSettingsAreStoredAndDumped) {
  std::string out = (dir / "d.json").string();
  RunResult r = runGame("--headless --frames 2 --data-dir " + dir.string() +
                        " --set curPvPLev=int:12 --set skinProgress=float:0.2"
                        " --set lastSignTime=string:2026/12/22 --dump-on-exit " +
                        out);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  json s = readJson("d.json")["settings"];
  EXPECT_EQ(s["curPvPLev"], (json{{"type", "int"}, {"value", 12}}));
  EXPECT_EQ(s["skinProgress"]["type"], "float");
  // 0.2 has no exact binary form, so it is compared as a float with a small tolerance.
  EXPECT_FLOAT_EQ(s["skinProgress"]["value"].get<float>(), 0.2f);
  EXPECT_EQ(s["lastSignTime"], (json{{"type", "string"}, {"value", "2026/12/22"}}));
  // A second run on the same data folder still has them.
  RunResult again =
      runGame("--headless --frames 1 --data-dir " + dir.string() + " --dump-on-exit " + out);
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(readJson("d.json")["settings"]["curPvPLev"]["value"], 12);
}
// Dumps hold the stored settings, the device id among them: owner only, even over a file that
// others could read, and in a script's mid-run dump too.
TEST_F(Headless, DumpsAreOwnerOnly) {
  std::string atExit = (dir / "exit.json").string(), midRun = (dir / "mid.json").string();
  // Opening an existing file for writing keeps its old permissions, so a mode given only at
  // creation would leave this one at 0644. The mid-run dump covers the case of a new file.
  std::ofstream(atExit) << "old";
  fs::permissions(atExit, fs::perms(0644));
  std::string script =
      write("s.json", R"({"events": [{"frame": 1, "dump": ")" + midRun + R"("}]})");
  RunResult r = runGame("--headless --frames 2 --data-dir " + dir.string() + " --script " + script +
                        " --dump-on-exit " + atExit);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const std::string& file : {atExit, midRun}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
  }
  EXPECT_TRUE(readJson("exit.json").is_object()) << "the old content was replaced";
}

}  // namespace
