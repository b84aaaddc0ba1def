#pragma once
// AssetsBundleManager: loads the game's six asset bundles at start-up (from the app's bundle
// folder, or one after another from the remote asset location on the web build) and serves
// every later lookup by name: level objects, audio clips, sprites and character skeletons.
// Everything a loaded bundle holds of sprites, clips and skeletons is registered by name, so
// scene data can name them too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace fl {
class AssetBundle;
class Sprite;
class AudioClip;
class SkeletonData;
}  // namespace fl

namespace flushline {

/// Skeletons parsed from a bundle, by asset name (null for one that does not parse).
using ParsedSkeletons =
    std::vector<std::pair<std::string, std::shared_ptr<const fl::SkeletonData>>>;

class AssetsBundleManager : public fl::Component {
  FL_COMPONENT(AssetsBundleManager)

  /// The default remote base address of the web build's bundles (ends with "/").
  static const std::string kDefaultWebLoadPath;
  /// The remote base address used by every manager (the --asset-url launch option).
  static void setWebLoadPath(std::string url);
  /// Whether every manager loads from the web load path instead of the app's bundle folder;
  /// the app sets it at launch from the platform's profile (bundlesFromWeb). Off by default.
  static void setLoadFromWeb(bool fromWeb);

  std::string pagePath;     // the app's bundle folder, taken at construction
  std::string webLoadPath;  // remote base address, ends with "/"
  std::shared_ptr<fl::AssetBundle> gameRootBundle, pvpLevelsBundle, pveLevelsBundle, soundBundle,
      imagebundle, skeltonbundle;

  AssetsBundleManager();
  AssetsBundleManager(const AssetsBundleManager&) = default;

  /// Loads every bundle, then creates the game root "Root".
  void Init();
  /// Loads every bundle (files, or the web routine when loading from the web), then runs `cb`.
  void loadAllAssetsBundle(std::function<void()> cb);

  /// A new top-level level node "Level<n>(Clone)", or null ("pvpLevelsAB is null." when absent).
  fl::Node* LoadPvpLevel(int levelNum);
  fl::Node* LoadPveLevel(int levelNum);
  /// The clip of that name, or null ("soundBundle is null." when the bundle is absent).
  std::shared_ptr<const fl::AudioClip> LoadAudioClip(const std::string& clipName);
  /// The sprite of that name, or null ("imagebundle is null." when the bundle is absent).
  std::shared_ptr<const fl::Sprite> Load_Sprite(const std::string& imgName);
  /// The skeleton "skin<id>", or null ("skeltonbundle is null." when the bundle is absent).
  std::shared_ptr<const fl::SkeletonData> Load_Skeleton(int skinID);

  /// True for a bundle name a manifest may list: a plain file name.
  static bool isPlainBundleName(const std::string& name);

 private:
  fl::Routine loadFromWeb(std::function<void()> cb);
  void keep(std::shared_ptr<fl::AssetBundle> bundle, std::optional<ParsedSkeletons> parsed = {});
  void createGameRoot();
  fl::Node* loadLevel(const std::shared_ptr<fl::AssetBundle>& bundle, int levelNum,
                      const char* missingLine);
};

/// Parses every skeleton a bundle holds, taking their bytes out of it: on the thread that read
/// the bundle, while no other thread uses it.
ParsedSkeletons parseBundleSkeletons(fl::AssetBundle& bundle);

/// Registers every sprite, clip and skeleton a bundle holds under its asset name; their bytes
/// move out of the bundle into the registries (the bundle still lists them). The skeletons are
/// those `parsed` ahead (from this bundle) when given, else parsed here.
void registerBundleAssets(fl::AssetBundle& bundle, std::optional<ParsedSkeletons> parsed = {});

}  // namespace flushline
