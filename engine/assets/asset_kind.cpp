#include "engine/assets/asset_kind.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/json_text.h"

namespace fl {

namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Longest suffixes first, so ".skel.json" wins over ".json".
constexpr std::array<std::pair<std::string_view, AssetKind>, 8> kExtensions{{
    {".skel.json", AssetKind::Skeleton},
    {".json", AssetKind::Template},
    {".png", AssetKind::Sprite},
    {".jpg", AssetKind::Sprite},
    {".wav", AssetKind::AudioClip},
    {".ogg", AssetKind::AudioClip},
    {".txt", AssetKind::Text},
    {".xml", AssetKind::Text},
}};

}  // namespace

const char* kindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template:
      return "template";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::AudioClip:
      return "audio";
    case AssetKind::Skeleton:
      return "skeleton";
    case AssetKind::Text:
      return "text";
    case AssetKind::Data:
      return "data";
  }
  return "data";
}

AssetFile classifyAssetFile(std::string_view path) {
  std::string_view file = path;
  if (auto slash = file.rfind('/'); slash != std::string_view::npos) file = file.substr(slash + 1);

  AssetFile out;
  if (endsWith(file, ".png.meta") && file.size() > 9) {
    out.name = std::string(file.substr(0, file.size() - 9));
    out.kind = AssetKind::Sprite;
    out.sidecar = true;
    return out;
  }
  for (const auto& [ext, kind] : kExtensions) {
    if (endsWith(file, ext) && file.size() > ext.size()) {
      out.name = std::string(file.substr(0, file.size() - ext.size()));
      out.kind = kind;
      return out;
    }
  }
  // Other files keep their name up to the last dot (a leading dot is part of the name).
  auto dot = file.rfind('.');
  out.name = std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
  out.kind = AssetKind::Data;
  return out;
}

namespace {
// Reads JSON events without building anything, and stops at the first key of the outermost
// object that marks a node: the answer is then "a node" whatever follows (text that does not
// parse, or nests too deep, counts as a node too).
struct NodeKeyFinder {
  using Json = nlohmann::json;
  int depth = 0;
  bool rootIsObject = false;
  bool nodeKey = false;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) {
    if (depth == 0) rootIsObject = true;
    return ++depth <= kJsonDepthLimit;
  }
  bool start_array(std::size_t) { return ++depth <= kJsonDepthLimit; }
  bool end_object() { return --depth, true; }
  bool end_array() { return --depth, true; }
  bool key(Json::string_t& k) {
    if (depth == 1 && rootIsObject)
      for (const char* nodeKeyName : {"name", "nodes", "components", "children"})
        if (k == nodeKeyName) nodeKey = true;
    return !nodeKey;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }
};
}  // namespace

bool isNonNodeJson(std::string_view json) {
  NodeKeyFinder finder;
  return nlohmann::json::sax_parse(json.begin(), json.end(), &finder) && !finder.nodeKey;
}

}  // namespace fl
