#pragma once
// Identity of engine objects and generational handles that read as gone once the object dies.
#include <cstdint>

namespace fl {

/// A slot index plus the generation it was issued with; stale ids are detected.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

/// Global slot table of live objects (nodes and components). Main thread only.
namespace objects {
ObjectId issue();
void retire(ObjectId id);
namespace detail {
inline uint64_t retired = 0;
/// Each slot's live generation (0 while free), kept by issue() and retire() for alive().
inline const uint32_t* liveGenerations = nullptr;
inline uint32_t slotCount = 0;
}  // namespace detail
/// The object `id` was issued to still exists (asked for every Ref, so kept inline).
inline bool alive(ObjectId id) {
  return id.generation != 0 && id.index < detail::slotCount &&
         detail::liveGenerations[id.index] == id.generation;
}
/// How many objects were retired so far. While it reads the same, every id that was alive when
/// it was read still is: many ids can be checked at once instead of one by one.
inline uint64_t retiredCount() {
  return detail::retired;
}
}  // namespace objects

/// Base of nodes and components: carries the id. Not copyable as identity.
class Object {
 public:
  Object() : id_(objects::issue()) {}
  Object(const Object&) : id_(objects::issue()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { objects::retire(id_); }
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

/// A handle to a node or component: get() is null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ptr_(p), id_(p ? p->id() : ObjectId{}) {}  // NOLINT: implicit by design
  T* get() const { return ptr_ && objects::alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace fl
