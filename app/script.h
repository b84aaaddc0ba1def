#pragma once
// Scripts of input events for headless runs: {"events": [{"frame": N, <one action>}, ...]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace fl::app {

struct ScriptEvent {
  enum class Kind { Pointer, Click, Press, Dump, Screenshot, Quit };
  enum class Phase { Down, Move, Up };
  long frame = 0;
  Kind kind = Kind::Quit;
  Phase phase = Phase::Down;
  bool worldSpace = true;  // pointer position in world units, else screen pixels
  Vec2 position;
  std::string argument;  // node path, handler name or file
};

struct Script {
  std::vector<ScriptEvent> events;  // sorted by frame, stable
};

/// Parses a script. A document that is not a JSON object with an "events" array gives
/// std::nullopt; a malformed event is skipped. Each problem is one error line.
std::optional<Script> parseScript(std::string_view json, std::string_view sourceName);

}  // namespace fl::app
