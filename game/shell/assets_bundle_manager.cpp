/*
 * Loads the asset bundles, moves their sprites, clips and skeletons into the engine's registries,
 * and keeps each known bundle in a member slot for later lookups. The local path and the web
 * routine both end in keep, which picks the slot from the bundle's own name. Init passes
 * createGameRoot as the callback, so the root is built only once loading has ended. Lookups ask
 * the slot's bundle whether it lists a name, then fetch the object from the registry. The web
 * address is copied into a manager at construction, while the web switch is read when loading
 * starts.
 */
#include "game/shell/assets_bundle_manager.h"

#include <future>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_registry.h"
#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/node_template.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite_library.h"
#include "game/shell/const.h"
#include "game/shell/tool.h"

namespace flushline {

const std::string AssetsBundleManager::kDefaultWebLoadPath =
    "https://cdn.flushline.games/file/wechat/maroonkite/v103/wechat.maroonkite.v103.res/"
    "StreamingAssets/";

namespace {
// The first call copies kDefaultWebLoadPath, so it must come after this file's statics are
// constructed.
std::string& configuredWebLoadPath() {
  static std::string path = AssetsBundleManager::kDefaultWebLoadPath;
  return path;
}
bool& loadsFromWeb() {
  static bool fromWeb = false;
  return fromWeb;
}
}  // namespace

void AssetsBundleManager::setLoadFromWeb(bool fromWeb) {
  loadsFromWeb() = fromWeb;
}

// Affects managers constructed afterwards; an existing one keeps the copy in its webLoadPath.
void AssetsBundleManager::setWebLoadPath(std::string url) {
  // Bundle names are appended directly to this base: "host/res" becomes "host/res/", so "webGl" is
  // requested as "host/res/webGl".
  if (!url.empty() && url.back() != '/') url += '/';
  configuredWebLoadPath() = std::move(url);
}

AssetsBundleManager::AssetsBundleManager()
    : pagePath(fl::AssetBundle::streamingFolder()), webLoadPath(configuredWebLoadPath()) {}

// Manifest names are joined to the base address, so characters that could alter its path, query,
// fragment or escapes are refused. ".." is refused anywhere: "a..b" fails, "a.b" passes.
bool AssetsBundleManager::isPlainBundleName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '?' || c == '#' || c == '%' || c == ':' ||
        static_cast<unsigned char>(c) < 0x21 || c == 0x7f)
      return false;
  }
  return true;
}

ParsedSkeletons parseBundleSkeletons(fl::AssetBundle& bundle) {
  ParsedSkeletons parsed;
  // A skeleton whose bytes cannot be taken gets no entry, while one that fails to parse is listed
  // with null data and is dropped at registration.
  for (const std::string& name : bundle.assetNames(fl::AssetKind::Skeleton))
    if (auto text = bundle.takeBytes(name, fl::AssetKind::Skeleton))
      parsed.emplace_back(name, fl::SkeletonData::parse(*text, name));
  return parsed;
}

void registerBundleAssets(fl::AssetBundle& bundle, std::optional<ParsedSkeletons> parsed) {
  for (const std::string& name : bundle.assetNames(fl::AssetKind::Sprite)) {
    auto meta = bundle.spriteMeta(name);
    auto bytes = bundle.takeBytes(name, fl::AssetKind::Sprite);
    // A sprite needs both its image bytes and its metadata; with either missing it is skipped and
    // the others still register.
    if (bytes && meta)
      fl::SpriteLibrary::global().addPng(name, std::move(*bytes), meta->pivot, meta->pixelsPerUnit);
  }
  for (const std::string& name : bundle.assetNames(fl::AssetKind::AudioClip)) {
    if (auto bytes = bundle.takeBytes(name, fl::AssetKind::AudioClip))
      fl::audio::addClip(
          name, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  }
  // Only an absent list triggers parsing here; an empty one means the bundle was already parsed.
  // Parsing again would find nothing, as the first pass took the bytes out.
  if (!parsed) parsed = parseBundleSkeletons(bundle);
  for (auto& [name, data] : *parsed)
    if (data) fl::skeletons::add(name, std::move(data));
}

void AssetsBundleManager::keep(std::shared_ptr<fl::AssetBundle> bundle,
                               std::optional<ParsedSkeletons> parsed) {
  // A failed load arrives here as null and leaves the slots untouched, so callers need not check
  // first.
  if (!bundle) return;
  const std::string& n = bundle->name();
  std::shared_ptr<fl::AssetBundle>* slot = n == Const::gamerootbunle    ? &gameRootBundle
                                           : n == Const::pvplevelsbunle ? &pvpLevelsBundle
                                           : n == Const::pvelevelsbunle ? &pveLevelsBundle
                                           : n == Const::soundbundle    ? &soundBundle
                                           : n == "imagebundle"         ? &imagebundle
                                           : n == "skeltonbundle"       ? &skeltonbundle
                                                                        : nullptr;
  if (!slot) return;  // downloaded but not one of ours
  // Registration comes before the pointer is moved into its slot, because it still needs `bundle`.
  registerBundleAssets(*bundle, std::move(parsed));
  *slot = std::move(bundle);
}

void AssetsBundleManager::Init() {
  // On the web path this callback runs only after the downloads, so the captured manager must
  // still exist then.
  loadAllAssetsBundle([this] { createGameRoot(); });
}

void AssetsBundleManager::loadAllAssetsBundle(std::function<void()> cb) {
  if (loadsFromWeb()) {
    startRoutine(loadFromWeb(std::move(cb)));
    // The routine has only been started at this point; work that needs the bundles belongs in
    // `cb`, not after this call.
    return;
  }
  // The files are read and unpacked side by side (on threads where there are any), each with
  // its skeletons parsed, then registered one after the other in this order.
  const char* names[] = {Const::gamerootbunle, Const::pvplevelsbunle, Const::pvelevelsbunle,
                         Const::soundbundle,   "imagebundle",         "skeltonbundle"};
  constexpr size_t kNamed = 4;  // the first four are logged by name
  struct Read {
    std::shared_ptr<fl::AssetBundle> bundle;
    ParsedSkeletons skeletons;
  };
  // Runs on a worker thread in the threaded build, so it touches only the bundle it has just read;
  // the shared registries are filled later by the collecting loop.
  auto read = [](const std::string& path) {
    Read r{fl::AssetBundle::loadFromFile(path), {}};
    if (r.bundle) r.skeletons = parseBundleSkeletons(*r.bundle);
    return r;
  };
  std::vector<std::future<Read>> reads;
  for (const char* name : names) {
    std::string path = pagePath + "/" + name;
#ifdef __EMSCRIPTEN__
    // Here each file is read at once on the calling thread and wrapped in a ready future, so the
    // collecting loop is the same for both builds.
    std::promise<Read> now;
    now.set_value(read(path));
    reads.push_back(now.get_future());
#else
    // The explicit async policy starts every read now; the default policy could defer each one
    // until get() and read them one by one.
    reads.push_back(std::async(std::launch::async, read, path));
#endif
  }
  for (size_t i = 0; i < reads.size(); ++i) {
    // get() blocks until this read is done, so the registration order follows `names` even if a
    // later file finishes first.
    Read r = reads[i].get();
    if (r.bundle && i < kNamed) fl::log::info(std::string("包名：") + r.bundle->name());
    keep(std::move(r.bundle), std::move(r.skeletons));
  }
  // Runs even when some bundles failed to load; createGameRoot checks for the one it needs.
  if (cb) cb();
}

namespace {
// Bundles come from a content host that may redirect elsewhere (never from https to http), at
// most the decoded-bundle budget of 64 MB each, with no time limit: a slow link still loads
// them, and only a transfer that stalls (under 1 kB in 30 s) is given up, with its reason.
fl::WebRequestOptions bundleDownload() {
  fl::WebRequestOptions o;
  // 64u << 20 is 67,108,864 bytes.
  o.maxBodyBytes = 64u << 20;
  o.crossOriginRedirects = true;
  return o;
}

std::shared_ptr<fl::AssetBundle> bundleFrom(const fl::WebRequest& request,
                                            const std::string& name) {
  if (!request.ok()) {
    fl::log::error("Bundle download failed: " + request.url() + " " + request.error());
    return nullptr;
  }
  const std::string& body = request.body();
  return fl::AssetBundle::loadFromMemory(std::vector<std::uint8_t>(body.begin(), body.end()), name);
}
}  // namespace

// `cb` is taken by value because the routine outlives the call that starts it; a reference could
// dangle after the first co_await.
fl::Routine AssetsBundleManager::loadFromWeb(std::function<void()> cb) {
  auto manifestRequest = fl::WebRequest::get(webLoadPath + "webGl", bundleDownload());
  co_await fl::WaitFor{manifestRequest};
  auto sumAssetBundle = bundleFrom(*manifestRequest, "webGl");
  // Lets go of the finished request, so its body need not be held through the downloads that
  // follow.
  manifestRequest.reset();
  if (!sumAssetBundle) {
    fl::log::info("sumAssetBundle == null");
    // Without the manifest there are no names to load; the routine ends without running `cb`, so
    // Init creates no root.
    co_return;
  }
  fl::log::info("sumAssetBundle.name == " + sumAssetBundle->name());
  for (const std::string& name : sumAssetBundle->manifestBundleNames()) {
    if (!isPlainBundleName(name)) {
      fl::log::error("Manifest entry \"" + name + "\" is not a plain bundle name; skipped.");
      continue;
    }
    auto request = fl::WebRequest::get(webLoadPath + name, bundleDownload());
    // Each download is awaited before the next begins, so transfers do not overlap. A failed one
    // yields null, which keep ignores, and the loop goes on.
    co_await fl::WaitFor{request};
    fl::log::info("包名：" + name);
    keep(bundleFrom(*request, name));
  }
  if (cb) cb();
}

void AssetsBundleManager::createGameRoot() {
  if (!gameRootBundle) {
    fl::log::error("gameRootBundle is null.");
    return;
  }
  auto tpl = gameRootBundle->loadTemplate(Const::Root);
  if (!tpl) {
    fl::log::error("gameRootBundle has no Root.");
    return;
  }
  fl::Node* root = tpl->instantiate();
  // Replaces the instance's own name, which for levels ends in "(Clone)", with the plain one.
  root->setName(Const::Root);
  Tool::SetObjLocalTransToZero(root);
}

// A missing bundle logs `missingLine`, while a level the bundle lacks gives null without a log
// line. levelNum 12 asks for "Level12".
fl::Node* AssetsBundleManager::loadLevel(const std::shared_ptr<fl::AssetBundle>& bundle,
                                         int levelNum, const char* missingLine) {
  if (!bundle) {
    fl::log::error(missingLine);
    return nullptr;
  }
  auto tpl = bundle->loadTemplate("Level" + std::to_string(levelNum));
  return tpl ? tpl->instantiate() : nullptr;
}

fl::Node* AssetsBundleManager::LoadPvpLevel(int levelNum) {
  return loadLevel(pvpLevelsBundle, levelNum, "pvpLevelsAB is null.");
}
fl::Node* AssetsBundleManager::LoadPveLevel(int levelNum) {
  return loadLevel(pveLevelsBundle, levelNum, "pveLevelsAB is null.");
}

std::shared_ptr<const fl::AudioClip> AssetsBundleManager::LoadAudioClip(
    const std::string& clipName) {
  if (!soundBundle) {
    fl::log::error("soundBundle is null.");
    return nullptr;
  }
  // The registry is shared by all bundles, so this check limits the answer to clips that the sound
  // bundle lists. It still works after registration, which takes the bytes but not the listing.
  if (!soundBundle->contains(clipName, fl::AssetKind::AudioClip)) return nullptr;
  return fl::audio::findClip(clipName);
}

std::shared_ptr<const fl::Sprite> AssetsBundleManager::Load_Sprite(const std::string& imgName) {
  if (!imagebundle) {
    fl::log::error("imagebundle is null.");
    return nullptr;
  }
  if (!imagebundle->contains(imgName, fl::AssetKind::Sprite)) return nullptr;
  return fl::SpriteLibrary::global().find(imgName);
}

std::shared_ptr<const fl::SkeletonData> AssetsBundleManager::Load_Skeleton(int skinID) {
  if (!skeltonbundle) {
    fl::log::error("skeltonbundle is null.");
    return nullptr;
  }
  // skinID 3 looks up "skin3", first in the bundle's listing and then in the skeleton registry.
  std::string name = "skin" + std::to_string(skinID);
  if (!skeltonbundle->contains(name, fl::AssetKind::Skeleton)) return nullptr;
  return fl::skeletons::find(name);
}

}  // namespace flushline
