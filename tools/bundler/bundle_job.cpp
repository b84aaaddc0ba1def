/*
 * Packs source folders into bundle files, writes a manifest bundle that names them and copies
 * resource folders. run checks the names before it touches the disk, then does the three steps in
 * that order and stops at the first failure. Packing and copying share listFiles, which merges
 * several folders into one sorted map, and checkContent, which tests JSON before the bytes are
 * used. A step that returns false ends the run, and its callers add no second log line.
 */
#include "tools/bundler/bundle_job.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/log.h"

namespace fl::bundler {

namespace fs = std::filesystem;

namespace {

// Returns false so that a check can log and leave in one statement.
bool fail(const std::string& line) {
  log::error("bundler: " + line);
  return false;
}

// The name is joined to the output folder, so a slash of either kind, "." or ".." would make it
// point somewhere other than a file directly inside.
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

// Looks at the path relative to the source folder only: ".git/config" is hidden, but a dot folder
// above the source folder does not matter.
bool hidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string().front() == '.') return true;
  return false;
}

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; only bad() marks a read that failed midway.
  return !in.bad();
}

// Regular files below `dir` (hidden ones skipped), keyed by '/'-separated relative path.
bool listFiles(const fs::path& dir, std::map<std::string, fs::path>& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fail("source folder not found: " + dir.string());
  fs::recursive_directory_iterator it(dir, ec), end;
  // Errors arrive through ec instead of exceptions. One from increment ends the loop, and the test
  // after it tells that apart from a normal end.
  for (; !ec && it != end; it.increment(ec)) {
    fs::path rel = fs::relative(it->path(), dir, ec);
    if (hidden(rel)) {
      // Everything below a hidden folder would be rejected anyway, so this only saves walking it.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::string key = rel.generic_string();
    // The map carries over between calls, so a file found in an earlier folder clashes with the
    // same relative path in a later one instead of being replaced.
    if (out.count(key))
      return fail("two source folders hold " + key + ": " + out[key].string() + " and " +
                  it->path().string());
    out.emplace(std::move(key), it->path());
  }
  if (ec) return fail("cannot list " + dir.string() + ": " + ec.message());
  return true;
}

// JSON sources must parse, so that a broken level fails the build instead of the game.
bool checkContent(const std::string& entry, const std::string& bytes, const fs::path& file) {
  AssetFile kind = classifyAssetFile(entry);
  bool json = entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".json") == 0;
  if (!json && !kind.sidecar) return true;
  // With exceptions turned off, a syntax error yields a discarded value.
  auto doc = nlohmann::json::parse(bytes, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON: " + file.string());
  if (kind.sidecar && !doc.is_object())
    return fail("sprite meta is not a JSON object: " + file.string());
  return true;
}

bool packBundle(const fs::path& outDir, const BundleSource& source) {
  // The map sorts by entry path, so the order of entries does not depend on how the file system
  // lists them.
  std::map<std::string, fs::path> files;
  for (const auto& folder : source.folders)
    if (!listFiles(folder, files)) return false;

  BundleWriter writer;
  // Catches entries with different paths that classify to the same asset name and kind. Sidecars
  // are exempt.
  std::map<std::pair<std::string, AssetKind>, std::string> assets;
  for (const auto& [entry, file] : files) {
    AssetFile asset = classifyAssetFile(entry);
    if (!asset.sidecar) {
      auto [it, fresh] = assets.emplace(std::make_pair(asset.name, asset.kind), entry);
      if (!fresh)
        return fail("bundle " + source.name + " holds two " + kindName(asset.kind) +
                    " assets named " + asset.name + ": " + it->second + " and " + entry);
    }
    std::string bytes;
    if (!readFile(file, bytes)) return fail("cannot read " + file.string());
    if (!checkContent(entry, bytes, file)) return false;
    writer.add(entry, std::move(bytes));
  }
  return writer.writeFile((outDir / source.name).string());
}

bool writeManifest(const fs::path& outDir, const Job& job) {
  BundleManifest manifest;
  // Bundles are listed in the order the job gives them, not sorted.
  for (const auto& b : job.bundles) manifest.bundles.push_back(b.name);
  BundleWriter writer;
  writer.add(std::string(BundleManifest::kFileName), manifest.toJson());
  return writer.writeFile((outDir / job.manifestName).string());
}

// Writes `bytes` unless the target already holds them (its time then stays).
bool writeIfChanged(const std::string& bytes, const fs::path& to) {
  std::string old;
  // A missing target makes readFile fail, which leads to the write below.
  if (readFile(to, old) && old == bytes) return true;
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // write.
  fs::create_directories(to.parent_path(), ec);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out errors such as a full disk while they can still be reported.
  if (!out.flush()) return fail("cannot write " + to.string());
  return true;
}

bool copyResources(const Job& job) {
  std::map<std::string, fs::path> files;
  for (const auto& dir : job.resourceDirs)
    if (!listFiles(dir, files)) return false;
  // The default is a sibling of the output folder: "build/tmp/../web" normalizes to "build/web"
  // and gives "build/resources". Without normalizing, dot parts would lead parent_path astray.
  fs::path out = job.resourcesOut.empty()
                     ? fs::path(job.outDir).lexically_normal().parent_path() / "resources"
                     : fs::path(job.resourcesOut);
  // Files are written one by one as they pass, and files in the target that no source holds are
  // left there.
  for (const auto& [rel, file] : files) {
    std::string bytes;
    if (!readFile(file, bytes)) return fail("cannot read " + file.string());
    if (!checkContent(rel, bytes, file)) return false;
    if (!writeIfChanged(bytes, out / fs::path(rel))) return false;
  }
  return true;
}

}  // namespace

bool parseBundleArg(const std::string& arg, BundleSource& out) {
  auto eq = arg.find('=');
  // The first '=' splits the argument, so folder names may contain further ones. This refuses
  // "DIR", "=DIR" and "NAME=".
  if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
    return fail("a bundle is NAME=DIR[,DIR2...], not \"" + arg + "\"");
  BundleSource source;
  source.name = arg.substr(0, eq);
  if (!plainName(source.name)) return fail("bad bundle name \"" + source.name + "\"");
  // The <= makes a trailing comma fail: in "ui=a," start becomes 5, equal to the size, and the
  // empty last folder is found. For "ui=a" it becomes 5 with a size of 4, and the loop ends.
  for (size_t start = eq + 1; start <= arg.size();) {
    size_t comma = arg.find(',', start);
    if (comma == std::string::npos) comma = arg.size();
    if (comma == start) return fail("empty source folder in \"" + arg + "\"");
    source.folders.push_back(arg.substr(start, comma - start));
    start = comma + 1;
  }
  // Assigned only on success, so a malformed argument leaves out untouched.
  out = std::move(source);
  return true;
}

bool run(const Job& job) {
  if (job.outDir.empty()) return fail("no output folder");
  std::set<std::string> names;
  for (const auto& b : job.bundles) {
    if (!plainName(b.name)) return fail("bad bundle name \"" + b.name + "\"");
    if (!names.insert(b.name).second) return fail("bundle " + b.name + " is named twice");
  }
  // A manifest named like a bundle would overwrite that bundle's file.
  if (!job.manifestName.empty() && (!plainName(job.manifestName) || names.count(job.manifestName)))
    return fail("bad manifest bundle name \"" + job.manifestName + "\"");

  std::error_code ec;
  fs::create_directories(job.outDir, ec);
  if (ec) return fail("cannot create " + job.outDir + ": " + ec.message());
  for (const auto& b : job.bundles)
    if (!packBundle(job.outDir, b)) return false;
  if (!job.manifestName.empty() && !writeManifest(job.outDir, job)) return false;
  return job.resourceDirs.empty() || copyResources(job);
}

}  // namespace fl::bundler
