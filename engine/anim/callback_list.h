#pragma once
// CallbackList: handlers registered by id and called in the order they were added.
//
// Calling is safe against changes made by the handlers themselves: a handler removed (or the list
// cleared) while the list is being called is not called afterwards; one added during the call
// first runs at the next call. Copying a list gives an empty list, so a copied component does
// not call handlers that were attached to the original.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fl {

template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  /// Identifies an added handler; 0 is never issued.
  using Id = int;

  CallbackList() = default;
  CallbackList(const CallbackList&) {}
  CallbackList& operator=(const CallbackList&) {
    clear();
    return *this;
  }

  Id add(Handler handler) {
    if (!handler) return 0;
    Id id = ++lastId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  /// Removes one handler; unknown ids are ignored.
  void remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  void operator()(Args... args) const {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (contains(e.id)) (*e.handler)(args...);
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  bool contains(Id id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries_;
  Id lastId_ = 0;
};

}  // namespace fl
