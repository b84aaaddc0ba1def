#pragma once
// SkeletonGraphic: a skeleton on a UI node (canvas units; "scale" converts from skeleton units).
// See SkeletonComponent.
#include "engine/anim/skeleton_component.h"

namespace fl {

class SkeletonGraphic : public SkeletonComponent {
  FL_COMPONENT(SkeletonGraphic)
};

}  // namespace fl
