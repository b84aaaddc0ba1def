/*
 * Hands each animation component type to the component registry as a template argument, keeping no
 * state of its own.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/clip_animation.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/registry.h"

namespace fl {

void registerAnimComponents() {
  registry::add<ClipAnimation>();
  registry::add<SkeletonAnimation>();
  registry::add<SkeletonGraphic>();
}

}  // namespace fl
