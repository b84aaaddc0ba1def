#pragma once
// Registers the animation components (ClipAnimation, SkeletonAnimation, SkeletonGraphic) with
// the component registry, so scene data can name them. Call once at start-up; repeating is
// harmless.

namespace fl {
void registerAnimComponents();
}
