#pragma once
// SkeletonPose: the current local and world transforms of a skeleton's bones and the current
// attachment and colour of its slots, for one skeleton instance.
//
// World transforms are relative to the skeleton's origin (its node), in skeleton units; a bone's
// world transform is its parent's world transform times its own local translate-rotate-scale.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/math.h"

namespace fl {

struct BonePose {
  Vec2 position;
  float rotation = 0;  ///< degrees
  Vec2 scale{1, 1};
  Affine2 world;  ///< skeleton origin space; valid after updateWorld()
};

struct SlotPose {
  std::string attachment;  ///< "" when the slot shows nothing
  Color color;
};

/// One sprite to draw, in draw order (back to front).
struct SkeletonDrawItem {
  std::string sprite;
  Affine2 transform;  ///< sprite space to node-local space
  Color color;        ///< slot colour times the component's tint
};

class SkeletonPose {
 public:
  SkeletonPose() = default;
  /// The setup pose of `data` (empty when null).
  explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

  const SkeletonData* data() const { return data_.get(); }
  /// Bones and slots back to their setup values, world transforms updated.
  void setToSetup();
  /// Overwrites the values the animation has timelines for with their value at `time` seconds
  /// (relative to the setup pose); call updateWorld() afterwards.
  void apply(const SkeletonAnimationData& animation, float time);
  /// Recomputes world transforms, parents before children.
  void updateWorld();

  const std::vector<BonePose>& bones() const { return bones_; }
  const std::vector<SlotPose>& slots() const { return slots_; }
  /// Null when absent.
  const BonePose* bone(std::string_view name) const;
  const SlotPose* slot(std::string_view name) const;

  /// Appends the visible slots' sprites in draw order. `skin` may be null (default skin only);
  /// `root` maps skeleton space to node-local space; `tint` multiplies every colour.
  void collectDrawItems(const SkinData* skin, const Affine2& root, Color tint,
                        std::vector<SkeletonDrawItem>& out) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> bones_;
  std::vector<SlotPose> slots_;
};

}  // namespace fl
