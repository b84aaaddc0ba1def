#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace fl::app {
namespace {

TEST(Options, PresetSettingsParseEachTypeAndRefuseMalformed) {
  struct Case {
    const char* text;
    bool ok;
    PresetSetting::Type type;
    const char* key;
    const char* value;
  };
  using T = PresetSetting::Type;
  const Case cases[] = {
      {"curPvPLev=int:12", true, T::Int, "curPvPLev", "12"},
      {"ratio=float:0.5", true, T::Float, "ratio", "0.5"},
      {"name=string:a=b:c", true, T::String, "name", "a=b:c"},
      {"empty=string:", true, T::String, "empty", ""},
      {"x=int:", false, T::Int, "", ""},
      {"x=int:1.5", false, T::Int, "", ""},
      {"x=float:abc", false, T::Int, "", ""},
      {"x=bool:1", false, T::Int, "", ""},
      {"=int:1", false, T::Int, "", ""},
      {"noequals", false, T::Int, "", ""},
      {"x=5", false, T::Int, "", ""},
  };
  for (const auto& c : cases) {
    PresetSetting s;
    EXPECT_EQ(parsePresetSetting(c.text, s), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(s.type, c.type) << c.text;
    EXPECT_EQ(s.key, c.key) << c.text;
    EXPECT_EQ(s.value, c.value) << c.text;
  }
}

TEST(Options, ScreenSizes) {
  int w = 0, h = 0;
  EXPECT_TRUE(parseScreenSize("720x1280", w, h));
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  for (const char* bad :
       {"", "720", "x1280", "720x", "0x100", "-5x10", "10x10x10", "axb", "99999x1"})
    EXPECT_FALSE(parseScreenSize(bad, w, h)) << bad;
}

TEST(Options, CommandLineSetsEveryField) {
  const char* argv[] = {"flushline",  "--headless", "--frames", "30",         "--seed",
                        "9",          "--lang",     "zh-Hans",  "--platform", "wechat",
                        "--screen",   "720x1280",   "--set",    "a=int:1",    "--set",
                        "b=string:x", "--data-dir", "/tmp/d"};
  Options o;
  EXPECT_FALSE(parseOptions(std::size(argv), const_cast<char**>(argv), o));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.lang, "zh-Hans");
  EXPECT_EQ(o.platform, "wechat");
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
}

TEST(Options, TheKitIsOnUnlessSwitchedOff) {
  struct Case {
    std::vector<const char*> argv;
    bool kit;
  };
  const Case cases[] = {
      {{"flushline"}, true},
      {{"flushline", "--kit", "on"}, true},
      {{"flushline", "--kit", "off"}, false},
  };
  for (const auto& c : cases) {
    Options o;
    auto argv = c.argv;
    EXPECT_FALSE(parseOptions(int(argv.size()), const_cast<char**>(argv.data()), o));
    EXPECT_EQ(o.kit, c.kit) << argv.size();
  }
  const char* bad[] = {"flushline", "--kit", "maybe"};
  Options o;
  EXPECT_NE(parseOptions(3, const_cast<char**>(bad), o).value_or(0), 0);
}

TEST(Options, BadOptionsStopWithAnErrorCode) {
  const char* badPlatform[] = {"flushline", "--platform", "ios"};
  const char* badSet[] = {"flushline", "--set", "x=int:no"};
  const char* badScreen[] = {"flushline", "--screen", "big"};
  Options o;
  EXPECT_NE(parseOptions(3, const_cast<char**>(badPlatform), o).value_or(0), 0);
  EXPECT_NE(parseOptions(3, const_cast<char**>(badSet), o).value_or(0), 0);
  EXPECT_NE(parseOptions(3, const_cast<char**>(badScreen), o).value_or(0), 0);
}

}  // namespace
}  // namespace fl::app
