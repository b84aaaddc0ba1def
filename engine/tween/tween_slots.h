#pragma once
// Internal to the tween module: the table that tween handles name their tweens through. A
// handle is a slot number and the slot's generation when it was made; a slot's generation moves
// when its tween is gone, so old handles read as gone and never reach a newer tween.
#include <cstdint>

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
  TweenPlace place = TweenPlace::Free;
  uint32_t index = 0;
  TweenStore* store = nullptr;
  TweenState* state = nullptr;
};

namespace tween_slots {

/// A fresh slot (never 0), place Free until bound.
uint32_t acquire();
/// Ends the slot: its handles read as gone from now on. 0 is ignored.
void release(uint32_t slot);
void bindState(uint32_t slot, TweenState* state);
void bindRecord(uint32_t slot, TweenStore* store, TweenPlace place, uint32_t index);
/// The slot when `generation` is still its own; null otherwise.
TweenSlot* find(uint32_t slot, uint32_t generation);
/// The slot itself (for its generation when making a handle).
TweenSlot& at(uint32_t slot);

}  // namespace tween_slots
}  // namespace fl
