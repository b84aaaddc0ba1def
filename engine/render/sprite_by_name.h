#pragma once
// SpriteByName: a sprite named by a component and looked up in the sprite library, again only
// when the library changed. A name the library lacks logs one error line (per name).
#include <cstdint>
#include <memory>
#include <string>

namespace fl {

class Node;
class Sprite;

class SpriteByName {
 public:
  const std::string& name() const { return name_; }
  /// A new name; "" for no sprite.
  void setName(std::string name);
  /// The sprite, or null. `owner` and `who` ("Image") name the holder in the error line.
  std::shared_ptr<const Sprite> get(const Node* owner, const char* who) const;

 private:
  std::string name_;
  mutable std::shared_ptr<const Sprite> cached_;
  mutable uint64_t cachedRevision_ = 0;
  mutable bool reported_ = false;
};

}  // namespace fl
