/*
 * Turns a zip archive into an in-memory list of assets, with an index from each asset name to list
 * positions, at most one per kind. Files and memory buffers share one build step, which unpacks,
 * classifies, drops duplicates and finally attaches sidecar metadata to sprites. Lookups by name
 * go through that index and return copies, apart from templates, which are parsed on first use and
 * then shared, and the taking call, which moves the bytes out. Failed loads are logged and give a
 * null bundle.
 */
#include "engine/assets/asset_bundle.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/zip_reader.h"
#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/startup_trace.h"

namespace fl {

namespace {
std::string& streamingFolderValue() {
  static std::string dir = "StreamingAssets";
  return dir;
}
}  // namespace

const std::string& AssetBundle::streamingFolder() {
  return streamingFolderValue();
}
void AssetBundle::setStreamingFolder(std::string dir) {
  streamingFolderValue() = std::move(dir);
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::string& path) {
  startup_trace::Span trace("bundle reads");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::error("Asset bundle not found: " + path);
    return nullptr;
  }
  auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // file_size reports failure through ec, so it must be checked before size is used.
  if (ec || !in) {
    log::error("Asset bundle cannot be read: " + path);
    return nullptr;
  }
  // Bounds the archive itself before the buffer is allocated; the same limit is passed to the
  // unpacking step. A file of exactly the limit is accepted.
  if (size > kMaxUnpackedBytes) {
    log::error("Asset bundle " + path + " is refused: " + std::to_string(size) +
               " bytes is more than a bundle may hold (" + std::to_string(kMaxUnpackedBytes) + ")");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read, as when the file shrank after its size was taken, is refused; the rest of the
  // buffer would be zeros.
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    log::error("Asset bundle cannot be read: " + path);
    return nullptr;
  }
  // Only the last path component becomes the name: a/b/ui.zip gives ui.zip.
  return build(bytes, std::filesystem::path(path).filename().string());
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromMemory(std::vector<std::uint8_t> bytes,
                                                         std::string name) {
  return build(bytes, std::move(name));
}

std::shared_ptr<AssetBundle> AssetBundle::build(const std::vector<std::uint8_t>& bytes,
                                                std::string name) {
  std::string why;
  auto entries = zip::readAll(bytes, why, kMaxUnpackedBytes);
  if (!entries) {
    log::error("Asset bundle " + name + " is not a readable bundle: " + why);
    return nullptr;
  }
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = std::move(name);

  // Sidecars wait until all sprites are indexed, because one may precede its sprite in the
  // archive. The pointers stay valid since entries are neither added nor removed meanwhile.
  std::vector<const zip::Entry*> sidecars;
  std::map<std::string, size_t, std::less<>>
      spriteByPath;  // entry path -> index of its sprite asset
  for (auto& entry : *entries) {
    AssetFile file = classifyAssetFile(entry.path);
    if (file.sidecar) {
      sidecars.push_back(&entry);
      continue;
    }
    // Reclassified before the duplicate test, so such a file competes with texts of its name, not
    // with templates.
    if (file.kind == AssetKind::Template && isNonNodeJson(entry.bytes)) file.kind = AssetKind::Text;
    auto& slots = bundle->index_[file.name];
    bool taken = false;
    // The first entry of a name and kind wins; the same name may still be held once for each other
    // kind.
    for (size_t i : slots) taken = taken || bundle->assets_[i].kind == file.kind;
    if (taken) {
      log::warning("Asset bundle " + bundle->name_ + " holds two " + kindName(file.kind) +
                   " assets named " + file.name + "; " + entry.path + " is ignored");
      continue;
    }
    // The current size is the index the asset gets from the push_back below, so both uses must
    // come before it. The path is also copied into spriteByPath before it is moved out.
    slots.push_back(bundle->assets_.size());
    if (file.kind == AssetKind::Sprite) spriteByPath.emplace(entry.path, bundle->assets_.size());
    bundle->assets_.push_back(
        {std::move(file.name), std::move(entry.path), file.kind, std::move(entry.bytes), {}});
  }
  for (const auto* entry : sidecars) {
    // "dir/x.png.meta" belongs to "dir/x.png".
    std::string_view sprite = std::string_view(entry->path).substr(0, entry->path.size() - 5);
    auto it = spriteByPath.find(sprite);
    if (it != spriteByPath.end()) {
      bundle->assets_[it->second].meta =
          SpriteMeta::parse(entry->bytes, bundle->name_ + "/" + entry->path);
    } else
      log::warning("Asset bundle " + bundle->name_ + ": " + entry->path + " has no sprite");
  }
  return bundle;
}

const AssetBundle::Asset* AssetBundle::find(std::string_view name,
                                            std::optional<AssetKind> kind) const {
  auto it = index_.find(name);
  if (it == index_.end()) return nullptr;
  // With no kind given, the asset stored first under the name wins.
  for (size_t i : it->second)
    if (!kind || assets_[i].kind == *kind) return &assets_[i];
  return nullptr;
}

std::vector<std::string> AssetBundle::assetNames(std::optional<AssetKind> kind) const {
  std::vector<std::string> names;
  for (const auto& asset : assets_)
    if (!kind || asset.kind == *kind) names.push_back(asset.name);
  return names;
}

bool AssetBundle::contains(std::string_view name, std::optional<AssetKind> kind) const {
  return find(name, kind) != nullptr;
}

std::optional<AssetKind> AssetBundle::kindOf(std::string_view name) const {
  if (const Asset* asset = find(name, {})) return asset->kind;
  return std::nullopt;
}

std::optional<std::string> AssetBundle::loadText(std::string_view name,
                                                 std::optional<AssetKind> kind) const {
  if (const Asset* asset = find(name, kind)) return asset->bytes;
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::loadBytes(
    std::string_view name, std::optional<AssetKind> kind) const {
  if (const Asset* asset = find(name, kind))
    return std::vector<std::uint8_t>(asset->bytes.begin(), asset->bytes.end());
  return std::nullopt;
}

std::optional<std::string> AssetBundle::takeBytes(std::string_view name,
                                                  std::optional<AssetKind> kind) {
  auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  // The asset stays listed with empty bytes, so contains still finds it, and a second take or a
  // later load returns an empty string, not nullopt.
  for (size_t i : it->second)
    if (!kind || assets_[i].kind == *kind) return std::exchange(assets_[i].bytes, std::string());
  return std::nullopt;
}

std::shared_ptr<NodeTemplate> AssetBundle::loadTemplate(std::string_view name) const {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  const Asset* asset = find(name, AssetKind::Template);
  if (!asset) return nullptr;
  auto parsed = NodeTemplate::parse(asset->bytes, name_ + "/" + asset->path);
  // Whatever parse returned is kept under the name, so later calls share one template object and a
  // null result is not parsed again.
  templates_.emplace(asset->name, parsed);
  return parsed;
}

std::optional<SpriteMeta> AssetBundle::spriteMeta(std::string_view name) const {
  if (const Asset* asset = find(name, AssetKind::Sprite)) return asset->meta;
  return std::nullopt;
}

std::vector<std::string> AssetBundle::manifestBundleNames() const {
  auto text = loadText(BundleManifest::kAssetName, AssetKind::Text);
  if (!text) {
    log::error("Asset bundle " + name_ + " holds no bundle manifest");
    return {};
  }
  auto manifest =
      BundleManifest::parse(*text, name_ + "/" + std::string(BundleManifest::kFileName));
  // A manifest that does not parse gives the same empty list as a missing one.
  return manifest ? manifest->bundles : std::vector<std::string>{};
}

}  // namespace fl
