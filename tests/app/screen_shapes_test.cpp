// Plays the built game at phone and tablet shapes other than the 1080x1920 design and checks
// what a player sees: every button of the menu, the in-game screen and the result screen lies
// wholly inside the screen, and the screens' backgrounds cover it: the menu's and the result's
// picture spans the whole screen, and the playfield's edges never show the bare clear colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

namespace fs = std::filesystem;
using fl::test::GameDump;
using fl::test::PixelRect;
using fl::test::screenRect;

struct Shape {
  int w, h;
};

// The menu, then draw-path level 1 (the man walks to the toilet), then the result screen.
const char* kScript = R"({"frame": 30, "dump": "menu.json"},
  {"frame": 31, "press": "btnStartGamePvP"},
  {"frame": 60, "dump": "game.json"}, {"frame": 60, "screenshot": "game.png"},
  {"frame": 61, "pointer": "down", "world": [-2.5, -3.0]},
  {"frame": 63, "pointer": "move", "world": [-1.5, -2.0]},
  {"frame": 65, "pointer": "move", "world": [0, 0]},
  {"frame": 67, "pointer": "move", "world": [1.5, 1.5]},
  {"frame": 69, "pointer": "move", "world": [2.5, 2.8]},
  {"frame": 70, "pointer": "up", "world": [2.5, 2.8]},
  {"frame": 420, "dump": "result.json"})";

struct Screen {
  const char* dump;
  const char* shot;
  const char* path;    // the screen's node
  bool ownBackground;  // a "bg" picture of its own, else the playfield shows through
};
const Screen kScreens[] = {{"menu.json", "menu.png", "Root/UICanvas/MainUI", true},
                           {"game.json", "game.png", "Root/UICanvas/GameUI", false},
                           {"result.json", "result.png", "Root/UICanvas/GameOverUI", true}};

GameDump readDump(const fs::path& file) {
  GameDump d;
  std::ifstream in(file);
  d.doc = nlohmann::json::parse(in, nullptr, false);
  return d;
}

std::shared_ptr<fl::Bitmap> readPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return fl::png::decode(ss.str(), file.string());
}

// The share of the screen's border pixels (outer rows and columns) of the camera's clear colour
// or black.
float bareBorder(const fl::Bitmap& b) {
  auto bare = [](fl::Color c) {
    auto is = [&](float r, float g, float bl) {
      return std::abs(c.r - r) < 0.02f && std::abs(c.g - g) < 0.02f && std::abs(c.b - bl) < 0.02f;
    };
    return is(0x8f / 255.f, 0xd3 / 255.f, 0xf4 / 255.f) || is(0, 0, 0);
  };
  int hits = 0, all = 0;
  for (int x = 0; x < b.width(); ++x, all += 2)
    hits += bare(b.pixel(x, 0)) + bare(b.pixel(x, b.height() - 1));
  for (int y = 0; y < b.height(); ++y, all += 2)
    hits += bare(b.pixel(0, y)) + bare(b.pixel(b.width() - 1, y));
  return float(hits) / all;
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryButtonIsWhollyOnScreenAndTheEdgesShowTheScreensPictures) {
  Shape s = GetParam();
  fl::test::TempFolder dir("flushline-shapes");
  // Relative file names in the script land in the run's working folder.
  fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  GameDump run = fl::test::playGame(dir.path(), kScript,
                                    "--kit off --set hasSignDays=int:7 --screen " +
                                        std::to_string(s.w) + "x" + std::to_string(s.h));
  fs::current_path(cwd);
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.path);
    GameDump d = readDump(dir.path() / screen.dump);
    ASSERT_TRUE(d.shown(screen.path)) << run.output;
    int buttons = 0;
    for (auto& n : d.doc["nodes"]) {
      std::string path = n["path"];
      if (path.rfind(std::string(screen.path) + "/", 0) != 0 || !n["activeInHierarchy"].get<bool>())
        continue;
      bool isButton = false;
      for (auto& c : n["components"]) isButton |= c == "Button";
      if (!isButton) continue;
      ++buttons;
      PixelRect r;
      ASSERT_TRUE(screenRect(n, r)) << path;
      EXPECT_GE(r.l, -0.5f) << path;
      EXPECT_GE(r.b, -0.5f) << path;
      EXPECT_LE(r.r, s.w + 0.5f) << path;
      EXPECT_LE(r.t, s.h + 0.5f) << path;
    }
    EXPECT_GT(buttons, 0) << "the screen has its buttons";
    if (screen.ownBackground) {
      const nlohmann::json* bg = d.node(std::string(screen.path) + "/bg");
      PixelRect r;
      ASSERT_TRUE(bg && screenRect(*bg, r));
      EXPECT_TRUE(r.l <= 0.5f && r.b <= 0.5f && r.r >= s.w - 0.5f && r.t >= s.h - 0.5f)
          << "the background spans the screen: " << (*bg)["screenRect"];
    } else {
      auto shot = readPng(dir.path() / screen.shot);
      ASSERT_TRUE(shot);
      ASSERT_EQ(shot->width(), s.w);
      ASSERT_EQ(shot->height(), s.h);
      EXPECT_LT(bareBorder(*shot), 0.02f) << "the playfield's picture covers the screen";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{1080, 2340}, Shape{1536, 2048}, Shape{720, 1280},
                                           Shape{1080, 2520}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
