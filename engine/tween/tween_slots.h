#pragma once
// Internal to the tween module: the table that tween handles name their tweens through. A
// handle is a slot number and the slot's generation when it was made; a slot's generation moves
// when its tween is gone, so old handles read as gone and never reach a newer tween.
#include <cstdint>
#include <vector>

namespace fl {

class TweenStore;
struct TweenState;

/// Where a live slot's tween is.
enum class TweenPlace : uint8_t {
  Free,
  Node,    ///< a node tween in a store, at `index` of its node tweens
  Number,  ///< a number tween in a store, at `index` of its number tweens
  State    ///< a sequence, or a tween appended to one
};

struct TweenSlot {
  uint32_t generation = 1;
  uint32_t index = 0;
  TweenPlace place = TweenPlace::Free;
  union {
    TweenStore* store = nullptr;  ///< place Node or Number
    TweenState* state;            ///< place State
  };
};

namespace tween_slots {

namespace detail {
struct Table {
  std::vector<TweenSlot> slots = std::vector<TweenSlot>(1);  // slot 0 never names a tween
  std::vector<uint32_t> free;
};
inline Table& table() {
  static Table* t = new Table;  // outlives every static world and handle
  return *t;
}
}  // namespace detail

/// A fresh slot (never 0), place Free until bound.
inline uint32_t acquire() {
  detail::Table& t = detail::table();
  if (!t.free.empty()) {
    uint32_t s = t.free.back();
    t.free.pop_back();
    return s;
  }
  t.slots.emplace_back();
  return static_cast<uint32_t>(t.slots.size() - 1);
}

/// The slot itself (for its generation when making a handle).
inline TweenSlot& at(uint32_t slot) {
  return detail::table().slots[slot];
}

/// Ends the slot (one acquire() gave): its handles read as gone from now on. 0 is ignored.
inline void release(uint32_t slot) {
  if (slot == 0) return;
  detail::Table& t = detail::table();
  TweenSlot& s = t.slots[slot];
  ++s.generation;
  s.place = TweenPlace::Free;
  s.store = nullptr;
  t.free.push_back(slot);
}

inline void bindState(uint32_t slot, TweenState* state) {
  TweenSlot& s = at(slot);
  s.place = TweenPlace::State;
  s.state = state;
}

inline void bindRecord(uint32_t slot, TweenStore* store, TweenPlace place, uint32_t index) {
  TweenSlot& s = at(slot);
  s.place = place;
  s.store = store;
  s.index = index;
}

/// The slot when `generation` is still its own; null otherwise.
inline TweenSlot* find(uint32_t slot, uint32_t generation) {
  detail::Table& t = detail::table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  TweenSlot& s = t.slots[slot];
  return s.generation == generation && s.place != TweenPlace::Free ? &s : nullptr;
}

}  // namespace tween_slots
}  // namespace fl
