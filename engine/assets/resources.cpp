/*
 * Finds files under one root folder by a path that may omit the extension, and returns their text,
 * their full path or a parsed template. Root and template cache live in one shared state object.
 * Each lookup validates the path before touching the disk, then probes exact names or scans the
 * folder for matching stems.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_template.h"

namespace fl {

namespace fs = std::filesystem;

namespace {

struct State {
  std::string root = "resources";
  // Holds null for files that failed to read or parse. The transparent comparator allows lookup by
  // string_view without building a string.
  std::map<std::string, std::shared_ptr<NodeTemplate>, std::less<>> templates;
};

State& state() {
  static State s;
  return s;
}

bool acceptable(std::string_view path) {
  bool ok = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos;
  // Running while start equals the size makes a trailing slash visible: "a/" gives "a", then an
  // empty part at start 2, and is refused.
  for (size_t start = 0; ok && start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") ok = false;
    start = end + 1;
  }
  if (!ok) log::error("Resources: refused path \"" + std::string(path) + "\"");
  return ok;
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Files "<stem>.<anything>" beside where `path` points, sorted by name.
std::vector<fs::path> candidates(std::string_view path) {
  fs::path full = fs::path(state().root) / fs::path(std::string(path));
  // The dot belongs to the stem, so "xml/skin" matches "skin.xml" but not "skin2.xml".
  std::string stem = full.filename().string() + ".";
  std::vector<fs::path> found;
  std::error_code ec;
  // A missing folder sets ec, which leaves the loop unentered and the result empty.
  for (fs::directory_iterator it(full.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 && isFile(it->path()))
      found.push_back(it->path());
  }
  // Directory iteration order is unspecified; sorting makes the choice of the first match
  // repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    log::error("Resources: cannot read " + p.string());
    return std::nullopt;
  }
  return text;
}

}  // namespace

void Resources::setRoot(std::string dir) {
  state().root = std::move(dir);
  // Cache keys are relative to the root, so the same key could mean another file after a change.
  state().templates.clear();
}

const std::string& Resources::root() {
  return state().root;
}

bool Resources::exists(std::string_view path) {
  return filePath(path).has_value();
}

std::optional<std::string> Resources::loadText(std::string_view path) {
  if (!acceptable(path)) return std::nullopt;
  fs::path base = fs::path(state().root) / fs::path(std::string(path));
  for (const char* ext : {".txt", ".json", ".xml"}) {
    fs::path p = base;
    p += ext;
    // The first existing file decides. If it cannot be read, the result is empty and later
    // extensions are not tried.
    if (isFile(p)) return readFile(p);
  }
  auto others = candidates(path);
  if (!others.empty()) return readFile(others.front());
  if (isFile(base)) return readFile(base);
  return std::nullopt;
}

std::shared_ptr<NodeTemplate> Resources::loadTemplate(std::string_view path) {
  if (!acceptable(path)) return nullptr;
  auto& cache = state().templates;
  // A cached null is returned as it is, which keeps a broken template from being parsed and logged
  // again.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  fs::path file = fs::path(state().root) / fs::path(std::string(path) + ".json");
  // A missing file is not cached, so one that appears later can still be found.
  if (!isFile(file)) return nullptr;
  auto text = readFile(file);
  auto parsed = text ? NodeTemplate::parse(*text, file.string()) : nullptr;
  cache.emplace(std::string(path), parsed);
  return parsed;
}

std::optional<std::string> Resources::filePath(std::string_view path) {
  if (!acceptable(path)) return std::nullopt;
  fs::path base = fs::path(state().root) / fs::path(std::string(path));
  // The exact name wins here, whereas loadText tries it last.
  if (isFile(base)) return base.string();
  auto found = candidates(path);
  if (found.empty()) return std::nullopt;
  return found.front().string();
}

}  // namespace fl
