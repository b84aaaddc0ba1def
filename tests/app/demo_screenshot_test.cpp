// Renders the demo scene headless through the built game and probes the picture it writes:
// each kind of element shows where the scene puts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  std::shared_ptr<fl::Bitmap> bitmap;
  std::string output;
};

Shot renderDemo(const fs::path& dir) {
  fs::create_directories(dir);
  std::string png = (dir / "demo.png").string();
  std::ofstream(dir / "s.json")
      << R"({"events": [{"frame": 2, "screenshot": ")" << png
      << R"("}, {"frame": 3, "press": "DemoButton"}, {"frame": 4, "quit": true}]})";
  std::string cmd = std::string(FLUSHLINE_BIN) + " --headless --scene " + FLUSHLINE_SOURCE_DIR +
                    "/content/demo/demo_scene.json --script " + (dir / "s.json").string() +
                    " --data-dir " + (dir / "data").string() + " 2>&1";
  Shot shot;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) shot.output.append(buf, n);
  pclose(p);
  std::ifstream in(png, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  shot.bitmap = fl::png::decode(ss.str(), png);
  return shot;
}

bool near(fl::Color a, fl::Color b, float tol = 0.12f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

const fl::Color kSky{0x8f / 255.f, 0xd3 / 255.f, 0xf4 / 255.f, 1};
const fl::Color kYellow{0xff / 255.f, 0xd2 / 255.f, 0x3f / 255.f, 1};

// Share of the pixels of a box that match a colour.
float share(const fl::Bitmap& b, int x0, int y0, int x1, int y1, fl::Color c) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += near(b.pixel(x, y), c);
  return all ? float(hits) / all : 0;
}

TEST(DemoScreenshot, EveryElementIsDrawnWhereTheSceneSaysAndTheButtonWorks) {
  fs::path dir = fs::temp_directory_path() / ("flushline-demo-shot-" + std::to_string(::getpid()));
  Shot shot = renderDemo(dir);
  ASSERT_TRUE(shot.bitmap) << shot.output;
  const fl::Bitmap& b = *shot.bitmap;
  ASSERT_EQ(b.width(), 1080);
  ASSERT_EQ(b.height(), 1920);
  // 100 pixels a world unit, world origin at the centre; canvas units are pixels here.
  EXPECT_TRUE(near(b.pixel(20, 400), kSky)) << "the camera's background";
  EXPECT_LT(share(b, 480, 620, 600, 780, kSky), 0.8f) << "the toilet sprite above world (0, 2)";
  fl::Color line = b.pixel(540, 1560);  // world (0, -6), the middle corner of the path
  EXPECT_FALSE(near(line, kSky)) << "the line";
  EXPECT_GT(line.b, line.g) << "blue to red gradient";
  // The radial dial is 70 % filled: about that share of its square is yellow.
  float dial = share(b, 110, 1390, 370, 1650, kYellow);
  EXPECT_GT(dial, 0.55f);
  EXPECT_LT(dial, 0.85f);
  // The title's glyphs (white) in its band, Chinese and Latin halves alike.
  float leftWhite = share(b, 140, 80, 520, 200, {1, 1, 1, 1});
  float rightWhite = share(b, 560, 80, 940, 200, {1, 1, 1, 1});
  EXPECT_GT(leftWhite, 0.05f) << "Chinese glyphs drawn";
  EXPECT_GT(rightWhite, 0.05f) << "English glyphs drawn";
  fl::Color button = b.pixel(790, 1520);
  EXPECT_GT(button.g, button.r) << "the green button";
  EXPECT_NE(shot.output.find("Demo: the button was clicked."), std::string::npos) << shot.output;
  fs::remove_all(dir);
}

}  // namespace
