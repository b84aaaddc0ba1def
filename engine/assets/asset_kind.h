#pragma once
// What an asset is, told by its file name inside a bundle or the resources folder.
//
// Asset names are file names without their kind's extension: "levels/Level1.json" is "Level1",
// "skin1.skel.json" is "skin1". A "<sprite>.png.meta" file is the sprite's sidecar, not an asset.
#include <string>
#include <string_view>

namespace fl {

enum class AssetKind {
  Template,   ///< .json holding a node (a JSON object with "name", "nodes", "components" or
              ///< "children"), or .json that does not parse; other .json is Text
  Sprite,     ///< .png, .jpg
  AudioClip,  ///< .wav, .ogg
  Skeleton,   ///< .skel.json
  Text,       ///< .txt, .xml, and .json that is not a node
  Data,       ///< anything else (fonts, binaries)
};

/// "template", "sprite", "audio", "skeleton", "text", "data".
const char* kindName(AssetKind kind);

/// How one stored file maps to an asset.
struct AssetFile {
  std::string name;  ///< asset name: last path part without the kind's extension
  AssetKind kind = AssetKind::Data;
  bool sidecar = false;  ///< a sprite's ".png.meta": `name` and `kind` are the sprite's
};

/// Classifies a file path ('/'-separated). Every .json file (but .skel.json) classifies as
/// Template here; a bundle demotes it to Text when its content is not a node.
AssetFile classifyAssetFile(std::string_view path);

/// True when JSON text parses and is not a node (an object with a "name", "nodes",
/// "components" or "children" key). Malformed JSON is not: it stays a template, so that
/// loading it reports the parse error.
bool isNonNodeJson(std::string_view json);

}  // namespace fl
