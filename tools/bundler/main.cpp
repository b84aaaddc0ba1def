// bundler: packs content folders into asset bundles, writes the manifest bundle and copies the
// built-in resources, as one step of the build.
//
//   bundler --out DIR --bundle NAME=SRCDIR[,SRCDIR2...] ... [--manifest webGl]
//           [--resources SRCDIR ...] [--resources-out DIR]
#include <CLI/CLI.hpp>

#include "tools/bundler/bundle_job.h"

int main(int argc, char** argv) {
  CLI::App app{"Packs content folders into asset bundles (zip files, deterministic bytes)."};
  fl::bundler::Job job;
  std::vector<std::string> bundleArgs;
  app.add_option("--out", job.outDir, "Folder the bundles are written to")->required();
  app.add_option("--bundle", bundleArgs, "NAME=SRCDIR[,SRCDIR2...]: one bundle and its sources")
      ->take_all();
  app.add_option("--manifest", job.manifestName,
                 "Name of the manifest bundle that lists the bundles in order");
  app.add_option("--resources", job.resourceDirs, "Built-in resource folder to copy")->take_all();
  app.add_option("--resources-out", job.resourcesOut,
                 "Where resources go (default: the output folder's sibling \"resources\")");
  CLI11_PARSE(app, argc, argv);

  for (const auto& arg : bundleArgs) {
    fl::bundler::BundleSource source;
    if (!fl::bundler::parseBundleArg(arg, source)) return 1;
    job.bundles.push_back(std::move(source));
  }
  return fl::bundler::run(job) ? 0 : 1;
}
