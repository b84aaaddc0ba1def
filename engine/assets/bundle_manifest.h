#pragma once
// The manifest bundle ("webGl" on the web build) names every other bundle, in load order.
// It holds one text asset "manifest" (stored as "manifest.json"): {"bundles": ["a", "b"]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct BundleManifest {
  /// The asset name of the manifest inside the manifest bundle.
  static constexpr std::string_view kAssetName = "manifest";
  /// The stored file name of that asset.
  static constexpr std::string_view kFileName = "manifest.json";

  std::vector<std::string> bundles;

  /// Reads manifest JSON; empty (with one error line naming `source`) when it is not an object
  /// with a "bundles" array of non-empty strings.
  static std::optional<BundleManifest> parse(std::string_view json, std::string_view source);
  /// The JSON text the bundler stores.
  std::string toJson() const;
};

}  // namespace fl
