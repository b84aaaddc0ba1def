/*
 * Holds bone and slot arrays parallel to those in the skeleton data, so an index found there is
 * valid here. A pose is built by resetting to setup, applying animations in rising priority, then
 * computing world transforms; draw items are read from the result. Applying an animation leaves
 * the world transforms stale until they are recomputed.
 */
#include "engine/anim/skeleton_pose.h"

namespace fl {

namespace {
Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  setToSetup();
}

void SkeletonPose::setToSetup() {
  if (!data_) {
    bones_.clear();
    slots_.clear();
    return;
  }
  // In place: a pose is reset at every update, its strings keep their storage.
  const auto& bones = data_->bones();
  const auto& slots = data_->slots();
  bones_.resize(bones.size());
  slots_.resize(slots.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    bones_[i].position = bones[i].position;
    bones_[i].rotation = bones[i].rotation;
    bones_[i].scale = bones[i].scale;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    slots_[i].attachment = slots[i].attachment;
    slots_[i].color = slots[i].color;
  }
  updateWorld();
}

// Values start from the setup pose, not from the current one, so a later animation replaces an
// earlier one. With a setup rotation of 90, samples of 10 and then 30 end at 120, not 130.
void SkeletonPose::apply(const SkeletonAnimationData& animation, float time) {
  if (!data_) return;
  const auto& setupBones = data_->bones();
  for (const BoneTimeline& t : animation.bones) {
    if (t.bone < 0 || static_cast<size_t>(t.bone) >= bones_.size()) continue;
    const BoneData& setup = setupBones[t.bone];
    BonePose& pose = bones_[t.bone];
    // An empty curve leaves what an earlier animation set.
    if (!t.translate.empty()) pose.position = setup.position + t.translate.sample(time);
    if (!t.rotate.empty()) pose.rotation = setup.rotation + t.rotate.sample(time);
    if (!t.scale.empty()) {
      Vec2 s = t.scale.sample(time);
      pose.scale = {setup.scale.x * s.x, setup.scale.y * s.y};
    }
  }
  for (const SlotTimeline& t : animation.slots) {
    if (t.slot < 0 || static_cast<size_t>(t.slot) >= slots_.size()) continue;
    SlotPose& pose = slots_[t.slot];
    if (!t.attachment.empty()) pose.attachment = t.attachment.sample(time);
    if (!t.color.empty()) pose.color = t.color.sample(time);
  }
}

void SkeletonPose::updateWorld() {
  if (!data_) return;
  const auto& setup = data_->bones();
  // One forward pass is enough because parents come earlier in the data; a child computed first
  // would use its parent's old transform.
  for (size_t i = 0; i < bones_.size(); ++i) {
    BonePose& b = bones_[i];
    Affine2 local = Affine2::trs(b.position, b.rotation, b.scale);
    b.world = setup[i].parent >= 0 ? bones_[setup[i].parent].world * local : local;
  }
}

const BonePose* SkeletonPose::bone(std::string_view name) const {
  int i = data_ ? data_->findBone(name) : -1;
  return i < 0 ? nullptr : &bones_[i];
}

const SlotPose* SkeletonPose::slot(std::string_view name) const {
  int i = data_ ? data_->findSlot(name) : -1;
  return i < 0 ? nullptr : &slots_[i];
}

void SkeletonPose::collectDrawItems(const SkinData* skin, const Affine2& root, Color tint,
                                    std::vector<SkeletonDrawItem>& out) const {
  if (!data_) return;
  const SkinData* fallback = data_->findSkin("default");
  const auto& slotData = data_->slots();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotPose& s = slots_[i];
    if (s.attachment.empty()) continue;
    int slot = static_cast<int>(i);
    // The lookup uses the slot index as well as the attachment, so one attachment name can map to
    // different sprites in different slots.
    const SkinEntry* entry = skin ? skin->find(slot, s.attachment) : nullptr;
    if (!entry && fallback) entry = fallback->find(slot, s.attachment);
    // Transforms apply right to left: the skin entry's offset, then the bone, then the root.
    Affine2 m = root * bones_[slotData[i].bone].world;
    if (entry) m = m * entry->transform();
    out.push_back({entry ? entry->sprite : s.attachment, m, multiply(s.color, tint)});
  }
}

}  // namespace fl
