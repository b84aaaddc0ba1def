/*
 * Lists skeleton animations with their figures, loads skeleton files from the source tree and
 * measures how low a drawn pose reaches. shippedNames takes its names from the table and
 * filesOnDisk from the folder, both sorted so that they can be compared directly. lowestPoint
 * looks up each drawn sprite through findSprite, which works out its box from the SVG and an
 * optional meta file. The table and the SVG index are built on first use and kept, so an SVG added
 * later in the run is not found.
 */
#include "shipped_skeletons.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace fl::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = FLUSHLINE_SOURCE_DIR;
constexpr float kBorderPixels = 6;  // empty border around every sprite
constexpr const char* kSuffix = ".skel.json";

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, fs::path> indexSvgs() {
  std::map<std::string, fs::path> found;
  for (const fs::path& base : {kSource / "content/art", kSource / "content/skeletons/art"}) {
    if (!fs::exists(base)) continue;
    for (const auto& e : fs::recursive_directory_iterator(base)) {
      if (e.is_regular_file() && e.path().extension() == ".svg") {
        // emplace keeps the first entry for a name, so a picture in content/art wins over one of
        // the same name in content/skeletons/art.
        found.emplace(e.path().stem().string(), e.path());
      }
    }
  }
  return found;
}

}  // namespace

const std::vector<WantedAnimation>& wantedAnimations() {
  static const std::vector<WantedAnimation> rows = [] {
    std::vector<WantedAnimation> r;
    for (int id = 1; id <= 7; ++id) {
      std::string skin = "skin" + std::to_string(id);
      r.push_back({skin, "daiji", true, 1.2f, 1.8f, true});
      r.push_back({skin, "yidong", true, 0.5f, 0.7f, true});
    }
    r.push_back({"fight", "fight", false, 1.3f, 1.7f, false});
    r.push_back({"caiDai", "caiDai", false, 1.0f, 1.4f, false});
    r.push_back({"xiaoShi", "xiaoShi", false, 0.8f, 1.2f, false});
    r.push_back({"pveWin", "pveWin", true, 1.3f, 1.7f, true});
    return r;
  }();
  return rows;
}

std::vector<std::string> shippedNames() {
  // The set sorts the names and merges the two rows of each skin: 18 rows give 11 names.
  std::set<std::string> names;
  for (const auto& w : wantedAnimations()) names.insert(w.file);
  return {names.begin(), names.end()};
}

std::vector<std::string> filesOnDisk() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kSource / "content/skeletons")) {
    std::string file = e.path().filename().string();
    size_t n = std::string(kSuffix).size();
    // The suffix has two dots, so extension() would see only ".json". "skin1.skel.json" is cut to
    // "skin1"; a file named just like the suffix is passed over.
    if (file.size() > n && file.compare(file.size() - n, n, kSuffix) == 0) {
      names.push_back(file.substr(0, file.size() - n));
    }
  }
  // A directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<const SkeletonData> loadShipped(const std::string& name) {
  std::string text = readFile(kSource / "content/skeletons" / (name + kSuffix));
  return SkeletonData::parse(text, name);
}

std::optional<SpriteBox> findSprite(const std::string& name) {
  static const std::map<std::string, fs::path> svgs = indexSvgs();
  auto it = svgs.find(name);
  if (it == svgs.end()) return std::nullopt;
  std::string svg = readFile(it->second);
  std::smatch m;
  // Needs width directly followed by height, both plain numbers; a size such as "64px" does not
  // match and the sprite counts as not found.
  static const std::regex size(R"re(width="([0-9.]+)"\s+height="([0-9.]+)")re");
  if (!std::regex_search(svg, m, size)) return std::nullopt;
  float w = std::stof(m[1].str()), h = std::stof(m[2].str());
  Vec2 pivot{0.5f, 0.5f};
  float ppu = 100;
  fs::path meta = it->second;
  meta.replace_extension(".png.meta");
  // Without a meta file the pivot stays in the middle and 100 pixels make one unit.
  if (fs::exists(meta)) {
    auto j = nlohmann::json::parse(readFile(meta), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    if (j.contains("pivot")) pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
    ppu = j.value("pixelsPerUnit", ppu);
  }
  // The pivot is a share of the whole picture, border included. A 112 x 62 picture with the
  // default pivot and scale gives x from (6 - 56) / 100 = -0.5 to 0.5 and y from -0.25 to 0.25.
  return SpriteBox{
      {(kBorderPixels - pivot.x * w) / ppu, (kBorderPixels - pivot.y * h) / ppu},
      {(w - kBorderPixels - pivot.x * w) / ppu, (h - kBorderPixels - pivot.y * h) / ppu}};
}

// Sprites that are not found are skipped; if none is found the result is infinity.
float lowestPoint(const std::vector<SkeletonDrawItem>& items) {
  float low = std::numeric_limits<float>::infinity();
  for (const SkeletonDrawItem& item : items) {
    auto box = findSprite(item.sprite);
    if (!box) continue;
    // All four corners are tried, since a rotated or flipped item can have any of them lowest.
    for (Vec2 corner :
         {box->min, box->max, Vec2{box->min.x, box->max.y}, Vec2{box->max.x, box->min.y}}) {
      low = std::min(low, item.transform.apply(corner).y);
    }
  }
  return low;
}

}  // namespace fl::test
