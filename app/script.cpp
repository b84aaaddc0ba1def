/*
 * Turns the JSON text of an input script into events ordered by frame. parseScript checks the
 * shape of the document, hands each array element to readEvent and sorts what was accepted;
 * readEvent leaves pointer coordinates to readPoint. A wrong document ends the parse, while a bad
 * event costs only itself: its reason comes back through `why` and is logged with its index.
 */
#include "app/script.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace fl::app {

using ScriptJson = nlohmann::json;

namespace {
bool readPoint(const ScriptJson& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  // A JSON number can be finite as a double and still overflow a float, as 1e300 does, so the
  // check follows the conversion.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

std::optional<ScriptEvent> readEvent(const ScriptJson& e, std::string& why) {
  if (!e.is_object()) return why = "not an object", std::nullopt;
  auto f = e.find("frame");
  if (f == e.end() || !f->is_number_integer() || f->get<long>() < 0)
    return why = "needs a \"frame\" that is a whole number from 0", std::nullopt;
  ScriptEvent ev;
  ev.frame = f->get<long>();
  int actions = 0;
  for (const char* k : {"pointer", "click", "press", "dump", "screenshot", "quit"})
    actions += e.contains(k);
  // The action keys are counted before any is read: an event with both "click" and "quit" counts
  // two and is refused, not half obeyed.
  if (actions != 1) return why = "needs exactly one action", std::nullopt;
  // True means the key is present, not that its value is good: a bad value also returns true but
  // fills `why`, which ends the search and makes the caller refuse the event.
  auto text = [&](const char* key, ScriptEvent::Kind kind) -> bool {
    auto it = e.find(key);
    if (it == e.end()) return false;
    ev.kind = kind;
    if (!it->is_string() || it->get<std::string>().empty()) {
      why = std::string("\"") + key + "\" needs a non-empty text";
      return true;
    }
    ev.argument = it->get<std::string>();
    return true;
  };
  if (auto p = e.find("pointer"); p != e.end()) {
    ev.kind = ScriptEvent::Kind::Pointer;
    std::string phase = p->is_string() ? p->get<std::string>() : "";
    if (phase == "down")
      ev.phase = ScriptEvent::Phase::Down;
    else if (phase == "move")
      ev.phase = ScriptEvent::Phase::Move;
    else if (phase == "up")
      ev.phase = ScriptEvent::Phase::Up;
    else
      return why = "\"pointer\" must be down, move or up", std::nullopt;
    bool world = e.contains("world"), screen = e.contains("screen");
    if (world == screen) return why = "a pointer event needs \"world\" or \"screen\"", std::nullopt;
    ev.worldSpace = world;
    if (!readPoint(world ? e["world"] : e["screen"], ev.position))
      return why = "a pointer position must be [x, y]", std::nullopt;
    return ev;
  }
  if (auto q = e.find("quit"); q != e.end()) {
    if (!q->is_boolean() || !q->get<bool>()) return why = "\"quit\" must be true", std::nullopt;
    ev.kind = ScriptEvent::Kind::Quit;
    return ev;
  }
  if (text("click", ScriptEvent::Kind::Click) || text("press", ScriptEvent::Kind::Press) ||
      text("dump", ScriptEvent::Kind::Dump) || text("screenshot", ScriptEvent::Kind::Screenshot)) {
    if (!why.empty()) return std::nullopt;
    return ev;
  }
  return why = "unknown action", std::nullopt;
}
}  // namespace

std::optional<Script> parseScript(std::string_view text, std::string_view sourceName) {
  std::string src(sourceName);
  std::string problem;
  ScriptJson doc = parseJson<ScriptJson>(text, &problem);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") ||
      !doc["events"].is_array()) {
    log::error("Script " + src + " is not a JSON object with an \"events\" array" +
               (problem.empty() ? "" : " (" + problem + ")") + ".");
    return std::nullopt;
  }
  Script s;
  const ScriptJson& events = doc["events"];
  for (size_t i = 0; i < events.size(); ++i) {
    std::string why;
    if (auto ev = readEvent(events[i], why)) {
      s.events.push_back(*ev);
    } else {
      // The index counts from 0 in the file's order, before sorting.
      log::error("Script " + src + ": event " + std::to_string(i) + " skipped: " + why + ".");
    }
  }
  // Events of one frame keep their written order: frames 5, 2, 5 become 2 and then the two 5s as
  // listed, so a down stays before its up.
  std::stable_sort(s.events.begin(), s.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return s;
}

}  // namespace fl::app
