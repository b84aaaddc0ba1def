// Plays the built game in a window with SDL's disk audio driver, which writes every mixed
// sample to a file, and listens to it: the menu music is heard, and pressing the sound switch
// silences it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_game.h"

namespace {

namespace fs = std::filesystem;

struct Heard {
  std::vector<std::int16_t> samples;  // interleaved stereo, 44.1 kHz
  std::string output;
  int status = -1;
};

// Runs the game in a window on SDL's offscreen video driver; `events` is the script.
Heard playInWindow(const fs::path& dir, const std::string& events) {
  fs::path wave = dir / "heard.raw", script = dir / "script.json";
  std::ofstream(script) << R"({"events": [)" << events << "]}";
  std::string cmd =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + wave.string() + " " +
      FLUSHLINE_BIN + " --kit off --set hasSignDays=int:7" + " --script " + script.string() +
      " --data-dir " + (dir / "data").string() + " 2>&1";
  Heard h;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) h.output.append(buf, n);
  h.status = pclose(p);
  std::ifstream in(wave, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  h.samples.resize(bytes.size() / 2);
  std::memcpy(h.samples.data(), bytes.data(), h.samples.size() * 2);
  return h;
}

// The loudest sample between two shares of the recording.
int peak(const std::vector<std::int16_t>& s, double from, double to) {
  int most = 0;
  for (size_t i = size_t(s.size() * from); i < size_t(s.size() * to); ++i)
    most = std::max(most, std::abs(int(s[i])));
  return most;
}

constexpr int kSecond = 44100 * 2;  // stereo samples a second

TEST(WindowSound, MenuMusicIsHeardUntilTheSoundSwitchIsPressed) {
  fl::test::TempFolder dir("flushline-sound");
  // About two seconds of menu, then the switch, then about two seconds more.
  Heard h =
      playInWindow(dir.path(), R"({"frame": 120, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                                        {"frame": 240, "quit": true})");
  ASSERT_EQ(h.status, 0) << h.output;
  EXPECT_NE(h.output.find("audio: playing through the SDL mixer (disk)"), std::string::npos)
      << h.output;
  ASSERT_GT(h.samples.size(), size_t(kSecond)) << h.output;
  EXPECT_GT(peak(h.samples, 0.2, 0.45), 1000) << "the menu music plays before the switch";
  // The last second comes well after the press, whatever the machine's speed.
  size_t lastSecond = h.samples.size() - kSecond;
  EXPECT_EQ(peak(h.samples, double(lastSecond) / h.samples.size(), 1.0), 0)
      << "silence after the switch";
}

TEST(WindowSound, TheStoredSwitchKeepsTheNextStartSilentUntilPressedAgain) {
  fl::test::TempFolder dir("flushline-sound");
  Heard first =
      playInWindow(dir.path(), R"({"frame": 2, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                                            {"frame": 60, "quit": true})");
  ASSERT_EQ(first.status, 0) << first.output;
  Heard next =
      playInWindow(dir.path(), R"({"frame": 120, "click": "Root/UICanvas/MainUI/Btns/btnSound"},
                                           {"frame": 240, "quit": true})");
  ASSERT_EQ(next.status, 0) << next.output;
  ASSERT_GT(next.samples.size(), size_t(2 * kSecond)) << next.output;
  EXPECT_EQ(peak(next.samples, 0.0, 0.4), 0) << "the stored switch keeps the start silent";
  EXPECT_GT(peak(next.samples, 0.75, 1.0), 1000) << "pressing it again brings the music back";
}

}  // namespace
