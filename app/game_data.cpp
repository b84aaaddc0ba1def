/*
 * Finds the folder of the game's read-only data and points the engine into it. The presence of
 * scenes/start.json is what marks a folder as game data; gameMain stops with exit code 1 when the
 * search returns an empty string.
 */
#include "app/game_data.h"

#include <system_error>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace fl::app {

namespace fs = std::filesystem;

namespace {
bool holdsFirstScene(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload does not throw, so a folder that cannot be examined counts as not
  // holding the scene.
  return fs::is_regular_file(folder / "scenes" / "start.json", ec);
}
}  // namespace

fs::path executablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  return fs::absolute(argv0, ec);
}

std::string firstScenePath(const std::string& dataFolder) {
  return (fs::path(dataFolder) / "scenes" / "start.json").string();
}

std::string findGameData(const std::string& given, const fs::path& executable,
                         const std::string& product) {
  if (!given.empty()) {
    if (holdsFirstScene(given)) return fs::absolute(given).lexically_normal().string();
    log::error("The data folder " + given + " holds no scenes/start.json.");
    return {};
  }
  fs::path bin = executable.parent_path();
  // For /opt/x/bin/flushline the order is /opt/x/share/flushline, /opt/x, /opt/x/bin, then the
  // working folder.
  for (const fs::path& candidate :
       {bin.parent_path() / "share" / product, bin.parent_path(), bin, fs::path(".")}) {
    if (!candidate.empty() && holdsFirstScene(candidate))
      return fs::absolute(candidate).lexically_normal().string();
  }
  log::error("No game data found beside " + executable.string() + " (give it with --data DIR).");
  return {};
}

void useGameData(const std::string& dataFolder) {
  fs::path data(dataFolder);
  AssetBundle::setStreamingFolder((data / "StreamingAssets").string());
  Resources::setRoot((data / "resources").string());
  // Looked up through Resources, so the root must be set first.
  if (auto font = Resources::filePath("Fonts/SIMHEI")) Text::setDefaultFont(*font);
}

}  // namespace fl::app
