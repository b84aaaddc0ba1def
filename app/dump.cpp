#include "app/dump.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/dump_info.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/render/screen_bounds.h"

namespace fl::app {

using json = nlohmann::ordered_json;

namespace {
json vec3(Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

json nodeEntry(const Node& n) {
  json j;
  j["path"] = n.path();
  j["name"] = n.name();
  j["tag"] = n.tag();
  j["active"] = n.activeSelf();
  j["activeInHierarchy"] = n.activeInHierarchy();
  j["position"] = vec3(n.position());
  j["localPosition"] = vec3(n.localPosition());
  j["rotation"] = n.eulerAngles().z;
  j["localScale"] = vec3(n.localScale());
  json types = json::array();
  DumpInfo info;
  for (auto& c : n.components()) {
    types.push_back(c->typeName());
    c->describe(info);
  }
  j["components"] = types;
  if (info.sprite) j["sprite"] = *info.sprite;
  if (info.text) j["text"] = *info.text;
  if (info.fillAmount) j["fillAmount"] = *info.fillAmount;
  if (info.linePoints) {
    json pts = json::array();
    for (auto& p : *info.linePoints) pts.push_back(vec3(p));
    j["linePoints"] = pts;
  }
  ScreenBounds drawn;
  if (!info.extra.count("screenRect") && worldDrawingScreenBounds(n, drawn)) {
    // A world node's drawing on the screen, in the same form as a UI node's rect.
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", drawn.min.x, drawn.min.y, drawn.max.x,
                  drawn.max.y);
    info.extra["screenRect"] = text;
  }
  for (auto& [k, v] : info.extra) j[k] = v;
  return j;
}
}  // namespace

// Stored texts may hold any bytes; bytes that are not UTF-8 print as U+FFFD.
std::string quoteJson(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string dumpScene(const World& world, const std::vector<DumpSetting>& settings) {
  json doc;
  doc["frame"] = world.clock().frameCount;
  doc["time"] = world.clock().time;
  json nodes = json::array();
  world.forEachNode([&](Node* n) { nodes.push_back(nodeEntry(*n)); });
  doc["nodes"] = std::move(nodes);
  json s = json::object();
  // Stored keys are unique: appended in order without the object's linear look-up per key.
  auto& members = s.get_ref<json::object_t&>();
  members.reserve(settings.size());
  for (auto& e : settings) {
    json v = parseJson<json>(e.value);
    members.emplace_back(e.key,
                         json{{"type", e.type}, {"value", v.is_discarded() ? json(e.value) : v}});
  }
  doc["settings"] = std::move(s);
  return doc.dump(1, ' ', false, json::error_handler_t::replace);
}

}  // namespace fl::app
