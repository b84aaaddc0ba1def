/*
 * Keeps one table of numbered slots that tween handles are looked up through. acquire() hands out
 * a slot, bindState() or bindRecord() records where its tween is, and release() frees it for
 * reuse. find() answers only while the generation still matches.
 */
#include "engine/tween/tween_slots.h"

#include <vector>

namespace fl::tween_slots {

namespace {

struct Table {
  std::vector<TweenSlot> slots = std::vector<TweenSlot>(1);  // slot 0 never names a tween
  std::vector<uint32_t> free;
};

Table& table() {
  static Table* t = new Table;  // outlives every static world and handle
  return *t;
}

}  // namespace

uint32_t acquire() {
  Table& t = table();
  if (!t.free.empty()) {
    uint32_t s = t.free.back();
    t.free.pop_back();
    return s;
  }
  t.slots.emplace_back();
  return static_cast<uint32_t>(t.slots.size() - 1);
}

void release(uint32_t slot) {
  Table& t = table();
  if (slot == 0 || slot >= t.slots.size()) return;
  TweenSlot& s = t.slots[slot];
  // A handle holding slot 5, generation 1 stops matching here, even after slot 5 is reused as
  // generation 2.
  ++s.generation;
  s.place = TweenPlace::Free;
  s.store = nullptr;
  s.state = nullptr;
  t.free.push_back(slot);
}

void bindState(uint32_t slot, TweenState* state) {
  TweenSlot& s = at(slot);
  s.place = TweenPlace::State;
  s.state = state;
  s.store = nullptr;
}

void bindRecord(uint32_t slot, TweenStore* store, TweenPlace place, uint32_t index) {
  TweenSlot& s = at(slot);
  s.place = place;
  s.store = store;
  s.index = index;
  s.state = nullptr;
}

TweenSlot* find(uint32_t slot, uint32_t generation) {
  Table& t = table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  TweenSlot& s = t.slots[slot];
  return s.generation == generation && s.place != TweenPlace::Free ? &s : nullptr;
}

// No range or generation check; the reference lasts only until acquire() grows the vector.
TweenSlot& at(uint32_t slot) {
  return table().slots[slot];
}

}  // namespace fl::tween_slots
