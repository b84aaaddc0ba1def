/*
 * Hands out object ids from a table of slots and reuses retired slots under a new generation, so
 * an id kept from the earlier object stops matching.
 */
#include "engine/core/object.h"

#include <vector>

namespace fl::objects {
namespace {
struct Table {
  std::vector<uint32_t> generations{0};  // slot 0 unused
  std::vector<uint32_t> live{0};         // the generation while alive, else 0
  std::vector<uint32_t> freeList;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

ObjectId issue() {
  Table& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(0);
    t.live.push_back(0);
    // push_back may have moved the array, so the pointer that alive() reads is published again
    // whenever the table grows.
    detail::liveGenerations = t.live.data();
    detail::slotCount = static_cast<uint32_t>(t.live.size());
  }
  uint32_t gen = ++t.generations[index];
  // Generation 0 means not live, so a counter that wraps round to 0 is stepped on to 1.
  if (gen == 0) gen = ++t.generations[index];
  t.live[index] = gen;
  return {index, gen};
}

void retire(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.generations.size()) return;
  if (t.generations[id.index] != id.generation || !t.live[id.index]) return;
  t.live[id.index] = 0;
  t.freeList.push_back(id.index);
  ++detail::retired;
}

}  // namespace fl::objects
