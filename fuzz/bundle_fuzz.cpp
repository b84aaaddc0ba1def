// Asset bundles and the manifest: a bundle read from downloaded bytes, its manifest, every
// template parsed, every text and sprite sidecar read.
#include "engine/assets/asset_bundle.h"
#include "engine/core/node_template.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  auto bundle = fl::AssetBundle::loadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz");
  if (!bundle) return 0;
  bundle->manifestBundleNames();
  for (const auto& name : bundle->assetNames()) {
    auto kind = bundle->kindOf(name);
    if (kind == fl::AssetKind::Template) bundle->loadTemplate(name);
    if (kind == fl::AssetKind::Sprite) bundle->spriteMeta(name);
    bundle->loadText(name);
  }
  return 0;
}
