#pragma once
// SkeletonAnimation: a skeleton on a world node (world units). See SkeletonComponent.
#include "engine/anim/skeleton_component.h"

namespace fl {

class SkeletonAnimation : public SkeletonComponent {
  FL_COMPONENT(SkeletonAnimation)
};

}  // namespace fl
