/*
 * Checks how command line words become an Options value, and which words are refused. Most tests
 * build an argv by hand, program name first, and pass it to parseOptions, which fills the Options
 * and returns an optional exit code. An empty result means the program goes on, 0 means it stops
 * without error, as for help, and 2 means a bad option. Preset settings and screen sizes are also
 * tested through their own parsers, which return a plain bool.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/platform/platform_profile.h"

namespace fl::app {
namespace {

// In `name=string:a=b:c` the key ends at the first `=` and the type at the first `:` after it; the
// rest is the value, separators included. An empty value is fine for a string but not for an int.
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
    // Refused rows carry filler in the type, key and value columns, so nothing more is compared
    // for them.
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
  // Besides missing or extra parts, a zero or negative side is refused, and so is one as large as
  // 99999.
  for (const char* bad :
       {"", "720", "x1280", "720x", "0x100", "-5x10", "10x10x10", "axb", "99999x1"})
    EXPECT_FALSE(parseScreenSize(bad, w, h)) << bad;
}

// The option takes its words from the platforms' profiles: a new platform needs no change here.
TEST(Options, EveryPlatformsProfileWordIsAPlatform) {
  for (const kit::PlatformProfile* profile : kit::allPlatformProfiles()) {
    const char* argv[] = {"flushline", "--platform", profile->optionName};
    Options o;
    // An optional converts to true when it holds any code, even 0, so this expects that parsing
    // asks for no stop. The cast is needed because parseOptions takes argv in the form main gets
    // it.
    EXPECT_FALSE(parseOptions(std::size(argv), const_cast<char**>(argv), o)) << profile->optionName;
    EXPECT_EQ(o.platform, profile->optionName);
  }
}

// Passes many options in one call, so one that swallowed its neighbour's word would show. `--set`
// appears twice and must add up to two settings rather than keep the last.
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
  // The first row gives no `--kit` at all and so fixes the default.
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
  // value_or(0) turns a missing code into 0, so the check fails both when parsing goes on and when
  // it stops as a success.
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

// Every option error is one line on stderr and exit code 2.
TEST(Options, EveryOptionErrorIsOneLineAndCodeTwo) {
  // Rows leave out the program name, which the loop puts in front. 99999999999 is all digits but
  // exceeds a 32-bit int's 2147483647, and the lone `--frames` lacks its value.
  const std::vector<std::vector<const char*>> cases = {
      {"--set", "curPvPLev=int:abc"},
      {"--set", "curPvPLev=int:99999999999"},
      {"--set", "nothing"},
      {"--frames", "abc"},
      {"--frames", "-1"},
      {"--frames"},
      {"--seed", "-5"},
      {"--seed", "abc"},
      {"--platform", "ios"},
      {"--kit", "maybe"},
      {"--screen", "0x5"},
      {"--script", "/nonexistent/script.json"},
      {"--analytics-url", "ftp://x/"},
      {"--analytics-url", "http://analytics.example/"},
      {"--bogus"},
      {"--headless", "extra"},
  };
  for (const auto& args : cases) {
    std::vector<const char*> argv = {"flushline"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Joins the row's words so that a failure names the row it came from.
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    Options o;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    std::optional<int> code = parseOptions(int(argv.size()), const_cast<char**>(argv.data()), o);
    // GoogleTest allows one capture per stream at a time, so both must be fetched on each pass
    // before the next one starts capturing.
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, std::optional<int>(2));
    // Counting line ends catches both a silent failure and a message followed by extra text such
    // as the usage.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(out, "");
  }
}

// Plain http is accepted for the 127.x.x.x range, `localhost` and `[::1]`; other hosts need https.
TEST(Options, AnalyticsAddressesTakeHttpsAndHttpToThisMachineOnly) {
  for (const char* url : {"https://analytics.example/", "http://127.0.0.1:8080/",
                          "http://127.9.9.9/", "http://localhost:9/", "http://[::1]:9/"}) {
    SCOPED_TRACE(url);
    const char* argv[] = {"flushline", "--analytics-url", url};
    Options o;
    EXPECT_EQ(parseOptions(3, const_cast<char**>(argv), o), std::nullopt);
    EXPECT_EQ(o.analyticsUrl, url);
  }
  for (const char* url : {"http://analytics.example/", "http://127.0.0.1.example/",
                          "http://user@127.0.0.1/", "http://128.0.0.1/", "http://[::2]/"}) {
    SCOPED_TRACE(url);
    const char* argv[] = {"flushline", "--analytics-url", url};
    Options o;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(parseOptions(3, const_cast<char**>(argv), o), std::optional<int>(2));
    ::testing::internal::GetCapturedStderr();
  }
}

// Help returns 0 rather than an empty optional, so the caller still stops, but with success. Its
// text goes to stdout, where `--data-dir` serves as a sample of the listed options.
TEST(Options, HelpIsNoError) {
  const char* argv[] = {"flushline", "--help"};
  Options o;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(parseOptions(2, const_cast<char**>(argv), o), std::optional<int>(0));
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("--data-dir"), std::string::npos);
}

}  // namespace
}  // namespace fl::app
