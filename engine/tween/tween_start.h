#pragma once
// Internal to the tween module, included at the end of tween.h: the start of a number tween
// written inline where it is started, as most starts find the store of the world they were
// last asked about with room for one more (no call, no growing).
#include "engine/tween/tween.h"
#include "engine/tween/tween_store.h"
#include "engine/tween/tween_system.h"

namespace fl {

inline Tween Tween::startRaw(const void* getOps, uintptr_t get0, uintptr_t get1, const void* setOps,
                             uintptr_t set0, uintptr_t set1, float from, float end, float seconds) {
  TweenSystem* system = TweenSystem::cached();
  if (system && system->store().hasNumberRoom()) [[likely]] {
    TweenStore& store = system->store();
    TweenStore::NumberAdded a = store.addNumberInRoom(from, end, seconds, true);
    a.get->adopt(getOps, get0, get1);
    a.set->adopt(setOps, set0, set1);
    return Tween(a.serial, store.number(), static_cast<uint32_t>(TweenPlace::Number));
  }
  return startRawSlowly(getOps, get0, get1, setOps, set0, set1, from, end, seconds);
}

}  // namespace fl
