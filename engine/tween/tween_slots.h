#pragma once
// Internal to the tween module: where a handle's tween is, and the table that handles name the
// tween states (sequences and the tweens appended to them) through. A state's handle is a slot
// number and the slot's generation when it was made; a slot's generation moves when its state
// is gone, so old handles read as gone and never reach a newer state. The plain tweens of a
// store are named by their serial in the store instead (see TweenStore::locate).
#include <cstdint>
#include <vector>

namespace fl {

class TweenStore;
struct TweenState;

/// What kind of tween a handle reaches.
enum class TweenPlace : uint8_t {
  Free,    ///< none: the tween is gone
  Node,    ///< a node tween in a store
  Number,  ///< a number tween in a store
  State    ///< a sequence, or a tween appended to one
};

/// Where a handle's tween is now (read it again after anything that may sweep the store).
struct TweenWhere {
  TweenPlace place = TweenPlace::Free;
  uint32_t index = 0;           ///< place Node or Number: the record's index in its kind
  TweenStore* store = nullptr;  ///< place Node or Number
  TweenState* state = nullptr;  ///< place State
  explicit operator bool() const { return place != TweenPlace::Free; }
};

struct TweenSlot {
  uint32_t generation = 1;
  TweenState* state = nullptr;  ///< null while free
};

namespace tween_slots {

namespace detail {
struct Table {
  std::vector<TweenSlot> slots = std::vector<TweenSlot>(1);  // slot 0 never names a state
  std::vector<uint32_t> free;
};
inline Table& table() {
  static Table* t = new Table;  // outlives every static world and handle
  return *t;
}
}  // namespace detail

/// A slot (never 0) naming `state` from now on.
inline uint32_t acquire(TweenState* state) {
  detail::Table& t = detail::table();
  uint32_t s;
  if (!t.free.empty()) {
    s = t.free.back();
    t.free.pop_back();
  } else {
    t.slots.emplace_back();
    s = static_cast<uint32_t>(t.slots.size() - 1);
  }
  t.slots[s].state = state;
  return s;
}

/// The generation of a slot in use (for making a handle).
inline uint32_t generationOf(uint32_t slot) {
  return detail::table().slots[slot].generation;
}

/// Ends the slot (one acquire() gave): its handles read as gone from now on. 0 is ignored.
inline void release(uint32_t slot) {
  if (slot == 0) return;
  detail::Table& t = detail::table();
  TweenSlot& s = t.slots[slot];
  ++s.generation;
  s.state = nullptr;
  t.free.push_back(slot);
}

/// The state when `generation` is still its slot's; null otherwise.
inline TweenState* find(uint32_t slot, uint32_t generation) {
  detail::Table& t = detail::table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  TweenSlot& s = t.slots[slot];
  return s.generation == generation ? s.state : nullptr;
}

}  // namespace tween_slots
}  // namespace fl
