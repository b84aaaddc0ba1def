#pragma once
// Internal: which pairs of colliders touch, from the simulation's per-piece contact reports,
// and the enter/exit events that follow. A collider made of several pieces touches another
// while any of its pieces does.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace fl {

class ContactBook {
 public:
  /// How a piece contact ended.
  enum class Ending : uint8_t {
    /// Separation during a step: the last one of a pair sends an exit.
    Live,
    /// The shape left the simulation: the pair ends without an exit.
    Silent,
    /// The shape is being rebuilt: the pair is held until settle(); still apart then, it exits.
    Rebuild,
  };
  struct Event {
    bool enter = false;
    bool trigger = false;
    uint32_t a = 0, b = 0;  // collider serials
    bool operator==(const Event&) const = default;
  };

  void begin(uint32_t a, uint32_t b, bool trigger);
  void end(uint32_t a, uint32_t b, Ending how);
  /// After a step: pairs held by a rebuild that did not touch again exit.
  void settle();
  /// Drops every pair of that collider without events.
  void forget(uint32_t collider);
  std::vector<Event> takeEvents();
  /// The same into `into` (emptied first); the two lists trade their room, so taking events
  /// step after step allocates nothing.
  void takeEvents(std::vector<Event>& into);
  bool touching(uint32_t a, uint32_t b) const;
  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Pair {
    int count = 0;
    bool trigger = false;
    bool held = false;
  };
  static uint64_t key(uint32_t a, uint32_t b);
  std::map<uint64_t, Pair> pairs_;
  std::vector<uint64_t> held_;
  std::vector<Event> events_;
};

}  // namespace fl
