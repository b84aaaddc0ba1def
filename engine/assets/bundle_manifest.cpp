/*
 * Converts between manifest JSON and a list of bundle names. Parsing is all or nothing: the first
 * problem logs one line and yields no manifest, so callers do not receive a partial list.
 */
#include "engine/assets/bundle_manifest.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace fl {

std::optional<BundleManifest> BundleManifest::parse(std::string_view json,
                                                    std::string_view source) {
  auto fail = [&](const char* why) {
    log::error("Bundle manifest " + std::string(source) + " " + why);
    return std::nullopt;
  };
  std::string problem;
  auto doc = parseJson<nlohmann::json>(json, &problem);
  if (doc.is_discarded()) return fail(problem.c_str());
  if (!doc.is_object()) return fail("is not a JSON object");
  auto it = doc.find("bundles");
  if (it == doc.end() || !it->is_array()) return fail("has no \"bundles\" array");
  BundleManifest manifest;
  // Stored order and duplicates are kept. An empty array is accepted and gives a manifest with no
  // bundles, which differs from the empty optional of a failure.
  for (const auto& name : *it) {
    if (!name.is_string() || name.get<std::string>().empty())
      return fail("lists a bundle name that is not a non-empty string");
    manifest.bundles.push_back(name.get<std::string>());
  }
  return manifest;
}

std::string BundleManifest::toJson() const {
  nlohmann::json doc = {{"bundles", bundles}};
  return doc.dump(2) + "\n";
}

}  // namespace fl
