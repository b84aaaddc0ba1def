/*
 * Feeds JSON text to parseScript and checks both the script it returns and the error lines it
 * logs. A document that cannot serve as a script at all gives an empty result and one error, while
 * a bad event in a good document costs one error and only that event. The tests that count errors
 * build a Capture before they parse, since it takes over the log sink only while it lives.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace fl::app {
namespace {

// The sink lambda holds this, so a Capture must not be copied or moved from where it was built.
// Lines below or beside Error are dropped, and the old sink sees nothing until the destructor puts
// it back.
struct Capture {
  std::vector<std::string> errors;
  log::Sink old;
  Capture() {
    old = log::setSink([this](LogLevel l, std::string_view s) {
      if (l == LogLevel::Error) errors.emplace_back(s);
    });
  }
  ~Capture() { log::setSink(old); }
};

TEST(Script, ParsesEveryActionAndSortsByFrame) {
  auto s = parseScript(R"({"events": [
      {"frame": 9, "quit": true},
      {"frame": 3, "pointer": "down", "world": [1.5, -2]},
      {"frame": 3, "pointer": "move", "screen": [10, 20]},
      {"frame": 4, "pointer": "up", "world": [0, 0]},
      {"frame": 5, "click": "Root/UICanvas/MainUI/BtnStart"},
      {"frame": 6, "press": "BtnSkin"},
      {"frame": 7, "dump": "out.json"},
      {"frame": 8, "screenshot": "shot.png"}]})",
                       "t");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->events.size(), 8u);
  using K = ScriptEvent::Kind;
  std::vector<K> kinds;
  for (auto& e : s->events) kinds.push_back(e.kind);
  // Quit is written first but has frame 9, so it comes out last; the two events of frame 3 stay as
  // written, down before move.
  EXPECT_EQ(kinds, (std::vector<K>{K::Pointer, K::Pointer, K::Pointer, K::Click, K::Press, K::Dump,
                                   K::Screenshot, K::Quit}));
  EXPECT_TRUE(s->events[0].worldSpace);
  EXPECT_EQ(s->events[0].position, (Vec2{1.5f, -2}));
  EXPECT_FALSE(s->events[1].worldSpace) << "stable order within a frame";
  EXPECT_EQ(s->events[1].phase, ScriptEvent::Phase::Move);
  EXPECT_EQ(s->events[3].argument, "Root/UICanvas/MainUI/BtnStart");
}

TEST(Script, RefusesDocumentsThatAreNotScripts) {
  for (const char* text : {"", "{", "[]", "{\"events\": 3}", "{\"other\": []}", "null"}) {
    // A fresh Capture for each text starts the error count at zero.
    Capture c;
    EXPECT_FALSE(parseScript(text, "t")) << text;
    EXPECT_EQ(c.errors.size(), 1u) << text;
  }
}

TEST(Script, ADeeplyNestedScriptIsRefusedWithOneLineSayingSo) {
  // The brackets balance, so depth is what makes this text unreadable, not broken syntax.
  std::string deep = "{\"events\": [{\"frame\": 1, \"dump\": " + std::string(50000, '[') +
                     std::string(50000, ']') + "}]}";
  Capture c;
  EXPECT_FALSE(parseScript(deep, "deep.json"));
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_NE(c.errors[0].find("nested deeper than 64 levels"), std::string::npos) << c.errors[0];
}

TEST(Script, SkipsMalformedEventsWithOneLineEach) {
  const char* bad[] = {
      R"(5)",
      R"({"quit": true})",
      R"({"frame": -1, "quit": true})",
      R"({"frame": 1.5, "quit": true})",
      R"({"frame": 1})",
      R"({"frame": 1, "quit": true, "click": "A"})",
      R"({"frame": 1, "quit": false})",
      R"({"frame": 1, "pointer": "hover", "world": [0, 0]})",
      R"({"frame": 1, "pointer": "down"})",
      R"({"frame": 1, "pointer": "down", "world": [0, 0], "screen": [0, 0]})",
      R"({"frame": 1, "pointer": "down", "world": [0]})",
      R"({"frame": 1, "pointer": "down", "world": ["a", 0]})",
      R"({"frame": 1, "click": ""})",
      R"({"frame": 1, "dump": 3})",
      R"({"frame": 1, "teleport": "x"})",
  };
  for (const char* e : bad) {
    Capture c;
    // The good quit event follows the bad one, so one event left over shows that parsing went on
    // past the error.
    std::string doc = std::string("{\"events\": [") + e + ", {\"frame\": 2, \"quit\": true}]}";
    auto s = parseScript(doc, "t");
    ASSERT_TRUE(s) << e;
    EXPECT_EQ(s->events.size(), 1u) << e;
    EXPECT_EQ(c.errors.size(), 1u) << e;
  }
}

}  // namespace
}  // namespace fl::app
