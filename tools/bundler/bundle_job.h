#pragma once
// What one run of the bundler does: pack source folders into bundles, write the manifest
// bundle, copy the built-in resources. Every failure logs one error line naming the file.
#include <string>
#include <vector>

namespace fl::bundler {

struct BundleSource {
  std::string name;                  ///< bundle file name, written as <out>/<name>
  std::vector<std::string> folders;  ///< every file below each folder becomes an entry
};

struct Job {
  std::string outDir;
  std::vector<BundleSource> bundles;
  std::string manifestName;               ///< empty: no manifest bundle
  std::vector<std::string> resourceDirs;  ///< copied, merged, into resourcesOut
  std::string resourcesOut;               ///< empty: <outDir>/../resources
};

/// Parses "NAME=DIR[,DIR2...]"; false (with an error line) when malformed.
bool parseBundleArg(const std::string& arg, BundleSource& out);

/// Runs the job; false when anything failed (outputs already written stay).
bool run(const Job& job);

}  // namespace fl::bundler
