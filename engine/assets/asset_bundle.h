#pragma once
// Asset bundles: one zip file of named assets (node templates, sprites, audio clips,
// skeletons, text), loaded once from a file or from downloaded bytes and read by name.
//
// Every entry is read through at load, so a missing, truncated or corrupt bundle (a bad CRC
// anywhere) is refused there with one error line, never later. The loaded bundle keeps its
// entries in memory and holds no file open. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/assets/sprite_meta.h"

namespace fl {

class NodeTemplate;

class AssetBundle {
 public:
  /// The most a bundle may unpack to, in bytes; a larger bundle (or a file larger than this)
  /// is refused with one line. The shipped bundles are a few MB each.
  static constexpr std::uint64_t kMaxUnpackedBytes = 64ull << 20;

  /// Loads the zip file at `path`; the bundle is named after the file ("imagebundle").
  /// Null, with one error line, when the file is missing, unreadable or corrupt.
  static std::shared_ptr<AssetBundle> loadFromFile(const std::string& path);
  /// Loads a bundle from its bytes (a web download); the same checks as for a file.
  static std::shared_ptr<AssetBundle> loadFromMemory(std::vector<std::uint8_t> bytes,
                                                     std::string name);

  /// The folder the app's bundles ship in (set by the app at start; by default
  /// "StreamingAssets" in the working folder).
  static const std::string& streamingFolder();
  static void setStreamingFolder(std::string dir);

  const std::string& name() const { return name_; }
  /// Asset names in stored order (entries are stored sorted by path), optionally of one kind.
  /// A name held by two kinds appears twice.
  std::vector<std::string> assetNames(std::optional<AssetKind> kind = {}) const;
  /// Whether an asset of that name (and kind) exists. Names carry no extension: "Level12".
  bool contains(std::string_view name, std::optional<AssetKind> kind = {}) const;
  /// The kind of the first stored asset of that name; empty when there is none.
  std::optional<AssetKind> kindOf(std::string_view name) const;

  /// The asset's bytes as text; empty when there is no such asset.
  std::optional<std::string> loadText(std::string_view name,
                                      std::optional<AssetKind> kind = {}) const;
  /// The asset's bytes; empty when there is no such asset.
  std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view name,
                                                     std::optional<AssetKind> kind = {}) const;
  /// Moves the asset's bytes out of the bundle, for a registry that keeps them (sprites, clips):
  /// the bundle then holds no copy, and later loads of it give empty bytes while contains() and
  /// kindOf() still know it. Empty when there is no such asset.
  std::optional<std::string> takeBytes(std::string_view name, std::optional<AssetKind> kind = {});
  /// The node template of that name, parsed on first use and cached (a template that does not
  /// parse logs once and stays null). Null when there is no such template.
  std::shared_ptr<NodeTemplate> loadTemplate(std::string_view name) const;
  /// The pivot and scale of a sprite (defaults without a sidecar); empty when there is no such
  /// sprite.
  std::optional<SpriteMeta> spriteMeta(std::string_view name) const;

  /// For the manifest bundle: every bundle name it lists, in order. Empty, with one error
  /// line, when the bundle holds no readable manifest.
  std::vector<std::string> manifestBundleNames() const;

 private:
  struct Asset {
    std::string name;
    std::string path;  // stored entry path
    AssetKind kind;
    std::string bytes;
    SpriteMeta meta;  // sprites only
  };

  AssetBundle() = default;
  static std::shared_ptr<AssetBundle> build(const std::vector<std::uint8_t>& bytes,
                                            std::string name);
  const Asset* find(std::string_view name, std::optional<AssetKind> kind) const;

  std::string name_;
  std::vector<Asset> assets_;
  std::map<std::string, std::vector<size_t>, std::less<>> index_;  // name -> assets_ slots
  mutable std::map<std::string, std::shared_ptr<NodeTemplate>, std::less<>> templates_;
};

}  // namespace fl
