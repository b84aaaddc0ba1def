/*
 * Stores the library revision of the last lookup, so an unchanged library costs get() one
 * comparison, even for a name that was not found.
 */
#include "engine/render/sprite_by_name.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/sprite_library.h"

namespace fl {

void SpriteByName::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  // The library's revision starts at 1 and grows, so 0 forces a new lookup.
  cachedRevision_ = 0;
  reported_ = false;
}

std::shared_ptr<const Sprite> SpriteByName::get(const Node* owner, const char* who) const {
  auto& library = SpriteLibrary::global();
  if (cachedRevision_ != library.revision()) {
    cached_ = name_.empty() ? nullptr : library.find(name_);
    cachedRevision_ = library.revision();
    if (!cached_ && !name_.empty() && !reported_) {
      reported_ = true;
      log::error(std::string(who) + " on '" + (owner ? owner->path() : std::string("?")) +
                 "': no sprite named '" + name_ + "'");
    }
  }
  return cached_;
}

}  // namespace fl
