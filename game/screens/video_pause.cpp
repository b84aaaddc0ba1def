/*
 * Keeps one process-wide count of open pauses: the first saves the world's time scale and sets it
 * to 0, and the last release puts it back, so overlapping pauses may end in any order.
 */
#include "game/screens/video_pause.h"

#include "engine/core/world.h"

namespace flushline {

namespace {
int held = 0;
float scaleBefore = 1;
}  // namespace

std::shared_ptr<VideoPause> VideoPause::begin() {
  if (held++ == 0 && fl::World::exists()) {
    scaleBefore = fl::World::current().clock().timeScale;
    fl::World::current().setTimeScale(0);
  }
  return std::shared_ptr<VideoPause>(new VideoPause());
}

void VideoPause::release() {
  if (released_) return;
  released_ = true;
  if (--held == 0 && fl::World::exists()) fl::World::current().setTimeScale(scaleBefore);
}

VideoPause::~VideoPause() {
  release();
}

}  // namespace flushline
