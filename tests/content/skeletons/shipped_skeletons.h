#pragma once
// What the game asks of the shipped skeleton files (content/skeletons/<name>.skel.json), and the
// sprite sizes and pivots the tests need to see where a pose puts the art.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/core/math.h"

namespace fl::test {

/// One animation the game plays from a shipped file.
struct WantedAnimation {
  std::string file;       ///< skeleton name, "skin3"
  std::string animation;  ///< "yidong"
  bool loop;              ///< how the game plays it
  float minSeconds, maxSeconds;
  bool standing;  ///< a character on the ground: feet at the origin
};

/// Test names and failure messages show the row as "skin3 yidong".
inline void PrintTo(const WantedAnimation& w, std::ostream* os) {
  *os << w.file << " " << w.animation;
}

/// Every animation the game plays, one row each.
const std::vector<WantedAnimation>& wantedAnimations();
/// Every shipped skeleton name, ascending.
std::vector<std::string> shippedNames();
/// Names of the *.skel.json files in content/skeletons, ascending.
std::vector<std::string> filesOnDisk();

/// The parsed file, or null (the parse error is logged).
std::shared_ptr<const SkeletonData> loadShipped(const std::string& name);

/// A sprite's drawn rectangle in its own units (pivot at the origin), without the empty border
/// every sprite has.
struct SpriteBox {
  Vec2 min, max;
};
/// The sprite's SVG under content/art or content/skeletons/art, or nothing when there is none.
std::optional<SpriteBox> findSprite(const std::string& name);

/// The lowest point of the drawn art of a pose, in skeleton units (y up).
float lowestPoint(const std::vector<SkeletonDrawItem>& items);

}  // namespace fl::test
