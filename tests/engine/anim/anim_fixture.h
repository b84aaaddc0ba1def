#pragma once
// Shared pieces of the animation tests: the frame step, an error-log capture, a Tintable
// component and a small skeleton that exercises parents, skins, attachments and colours.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/tintable.h"

namespace fl::test {

/// One fixed frame, in seconds.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Collects error lines while alive.
class ErrorLog {
 public:
  ErrorLog() {
    old_ = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { log::setSink(old_); }
  ErrorLog(const ErrorLog&) = delete;
  std::vector<std::string> lines;

 private:
  log::Sink old_;
};

/// A colour-bearing component as sprite renderers and UI images are.
class Fader : public Component, public Tintable {
  FL_COMPONENT(Fader)

 public:
  float value = 1;
  float alpha() const override { return value; }
  void setAlpha(float a) override { value = a; }
};

// Bones: root; arm on root at (2, 0) turned 90 degrees; hand on arm at (1, 0) scaled 2 along x.
// Slots (back to front): body on root, handSlot on hand.
// Animations: hop (root y held at 0 until 0.5 s, then 1), slide (the same keys, linear), wave
// (arm +0..+90 degrees over 1 s), blink (hand attachment open/none/fist, body colour red to
// blue over 1 s), spin (0.5 s, nothing keyed), still (no length).
inline constexpr const char* kFigure = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 2, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 1, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body", "color": "#ffffff80"},
    {"name": "handSlot", "bone": "hand", "attachment": "fist"}
  ],
  "skins": {
    "default": {"body": {"body": "body_plain"}},
    "red": {"body": {"body": {"sprite": "body_red", "y": 0.5}}}
  },
  "animations": {
    "hop": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                             {"time": 0.5, "x": 0, "y": 1}]}}},
    "slide": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0},
                                               {"time": 0.5, "x": 0, "y": 1}]}}},
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "blink": {"slots": {
      "handSlot": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.25, "name": null},
                                  {"time": 0.5, "name": "fist"}]},
      "body": {"color": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 0, 1, 1]}]}}},
    "spin": {"duration": 0.5},
    "still": {}
  }
})";

}  // namespace fl::test
