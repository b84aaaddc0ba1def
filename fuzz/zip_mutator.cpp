// A mutator for bundles that keeps them readable zips: most of the time one entry's content
// (or its name) is mutated and the archive is written anew, so its CRCs and sizes fit and the
// fuzzer reaches the bundle's contents; otherwise the raw bytes are mutated.
#include <cstring>
#include <random>

#include "engine/assets/bundle_writer.h"
#include "engine/assets/zip_reader.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand rng(seed);
  std::vector<uint8_t> archive(data, data + size);
  std::string why;
  auto entries = rng() % 8 ? fl::zip::readAll(archive, why, 64ull << 20) : std::nullopt;
  if (!entries || entries->empty()) return LLVMFuzzerMutate(data, size, maxSize);

  auto& entry = (*entries)[rng() % entries->size()];
  switch (rng() % 8) {
    case 0: {  // rename
      std::string name = entry.path;
      name.resize(name.size() + 8);
      name.resize(
          LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(name.data()), name.size() - 8, name.size()));
      if (!name.empty()) entry.path = name;
      break;
    }
    case 1:  // a copy of the entry under a name of the same kind
      entries->push_back({"copy/" + entry.path, entry.bytes});
      break;
    case 2:  // drop the entry
      entry = entries->back();
      entries->pop_back();
      break;
    default: {  // mutate the content
      std::string& bytes = entry.bytes;
      size_t room = std::max<size_t>(bytes.size() * 2, 64);
      size_t original = bytes.size();
      bytes.resize(room);
      bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), original, room));
      break;
    }
  }
  fl::BundleWriter writer;
  for (auto& e : *entries) writer.add(std::move(e.path), std::move(e.bytes));
  std::vector<uint8_t> out = writer.toBytes();
  if (out.empty() || out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
