/*
 * Counts piece contacts per pair of colliders and turns the first and last of them into enter and
 * exit events. begin() and end() feed the counts, settle() resolves pairs held during a rebuild,
 * and takeEvents() hands over the queue in order.
 */
#include "engine/physics/contact_book.h"

#include <algorithm>

namespace fl {

uint64_t ContactBook::key(uint32_t a, uint32_t b) {
  // Either order gives one key: serials 7 and 3 put 3 in the high half and 7 in the low.
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

void ContactBook::begin(uint32_t a, uint32_t b, bool trigger) {
  auto [it, added] = pairs_.try_emplace(key(a, b));
  Pair& p = it->second;
  ++p.count;
  if (added) {
    p.trigger = trigger;
    events_.push_back({true, trigger, a, b});
    return;
  }
  // Touching again before settle() cancels the hold, so a rebuild of the same kind sends nothing.
  if (p.held) {
    p.held = false;
    if (p.trigger != trigger) {
      // Rebuilt as the other kind: the old contact ends and the new one begins.
      events_.push_back({false, p.trigger, a, b});
      events_.push_back({true, trigger, a, b});
      p.trigger = trigger;
    }
  }
}

void ContactBook::end(uint32_t a, uint32_t b, Ending how) {
  auto it = pairs_.find(key(a, b));
  if (it == pairs_.end() || it->second.count <= 0) return;
  Pair& p = it->second;
  // With two pieces touching, the first end takes the count from 2 to 1 and sends nothing.
  if (--p.count > 0) return;
  switch (how) {
    case Ending::Live:
      events_.push_back({false, p.trigger, a, b});
      pairs_.erase(it);
      break;
    case Ending::Silent:
      pairs_.erase(it);
      break;
    case Ending::Rebuild:
      if (!p.held) {
        p.held = true;
        held_.push_back(it->first);
      }
      break;
  }
}

void ContactBook::settle() {
  for (uint64_t k : held_) {
    auto it = pairs_.find(k);
    // A key can be listed twice, or its pair forgotten or touched again since.
    if (it == pairs_.end() || !it->second.held) continue;
    if (it->second.count == 0) {
      events_.push_back({false, it->second.trigger, uint32_t(k >> 32), uint32_t(k)});
      pairs_.erase(it);
    } else {
      it->second.held = false;
    }
  }
  held_.clear();
}

void ContactBook::forget(uint32_t collider) {
  std::erase_if(pairs_, [collider](const auto& kv) {
    return uint32_t(kv.first >> 32) == collider || uint32_t(kv.first) == collider;
  });
}

std::vector<ContactBook::Event> ContactBook::takeEvents() {
  std::vector<Event> out;
  out.swap(events_);
  return out;
}

void ContactBook::takeEvents(std::vector<Event>& into) {
  into.clear();
  into.swap(events_);
}

bool ContactBook::touching(uint32_t a, uint32_t b) const {
  auto it = pairs_.find(key(a, b));
  return it != pairs_.end() && it->second.count > 0;
}

}  // namespace fl
