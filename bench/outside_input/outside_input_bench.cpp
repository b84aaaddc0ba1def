// Large outside input read in linear time: a server configuration of many keys (the login's
// "app_data", kept in insertion order), a dump of a store of many settings, and a bundle of
// many sprites with their sidecars. Each runs over a range of sizes with the fitted complexity;
// the plain insertion-ordered parse runs beside ours on the smaller sizes, to show the square.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/dump.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"

namespace fl {
namespace {

std::string configOfKeys(int64_t keys) {
  std::string text = "{";
  for (int64_t i = 0; i < keys; ++i)
    text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_ServerConfigurationOfManyKeys(benchmark::State& state) {
  std::string text = configOfKeys(state.range(0));
  for (auto _ : state) {
    auto doc = parseJson<nlohmann::ordered_json>(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ServerConfigurationOfManyKeys)
    ->RangeMultiplier(8)
    ->Range(1 << 9, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PlainOrderedParseOfManyKeys(benchmark::State& state) {
  std::string text = configOfKeys(state.range(0));
  for (auto _ : state) {
    auto doc = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainOrderedParseOfManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 9, 1 << 13)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_DumpOfAStoreOfManySettings(benchmark::State& state) {
  World world;
  std::vector<app::DumpSetting> settings;
  for (int64_t i = 0; i < state.range(0); ++i)
    settings.push_back({"key" + std::to_string(i), "int", std::to_string(i)});
  for (auto _ : state) {
    std::string text = app::dumpScene(world, settings);
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DumpOfAStoreOfManySettings)
    ->RangeMultiplier(8)
    ->Range(1 << 9, 300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_BundleOfManySprites(benchmark::State& state) {
  BundleWriter writer;
  for (int64_t i = 0; i < state.range(0); ++i) {
    std::string path = "sprites/s" + std::to_string(i) + ".png";
    writer.add(path, "png");
    writer.add(path + ".meta", R"({"pivot": [0.5, 0]})");
  }
  std::vector<std::uint8_t> bytes = writer.toBytes();
  for (auto _ : state) {
    auto bundle = AssetBundle::loadFromMemory(bytes, "imagebundle");
    benchmark::DoNotOptimize(bundle);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BundleOfManySprites)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
