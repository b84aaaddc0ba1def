/*
 * Keeps a clock per track and rebuilds the whole pose from those clocks, so no pose state carries
 * over between updates. Tracks and the skin hold raw pointers into the skeleton data, which the
 * player's own reference keeps alive; replacing the data therefore resets both. An update moves
 * the clocks, records completions, poses, and only then calls the handlers.
 */
#include "engine/anim/skeleton_player.h"

#include <cmath>

#include "engine/core/log.h"

namespace fl {

namespace {
constexpr double kTrackEndTolerance = 1e-5;  // seconds

float poseTime(const SkeletonAnimationData& a, bool loop, double time) {
  if (!loop) return static_cast<float>(std::min<double>(time, a.duration));
  // fmod by zero gives NaN, so a zero-length loop samples time 0.
  if (a.duration <= 0) return 0;
  return static_cast<float>(std::fmod(time, static_cast<double>(a.duration)));
}
}  // namespace

void SkeletonPlayer::setData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  tracks_.clear();
  skinName_ = "default";
  skin_ = data_ ? data_->findSkin(skinName_) : nullptr;
  pose_ = SkeletonPose(data_);
}

bool SkeletonPlayer::setAnimation(int track, std::string_view name, bool loop) {
  if (!data_) {
    log::error("Skeleton: cannot play '" + std::string(name) + "' without skeleton data");
    return false;
  }
  if (track < 0 || track >= kMaxTracks) {
    log::error("Skeleton '" + data_->name() + "': track " + std::to_string(track) +
               " is out of range");
    return false;
  }
  const SkeletonAnimationData* a = data_->findAnimation(name);
  if (!a) {
    log::error("Skeleton '" + data_->name() + "': no animation named '" + std::string(name) + "'");
    return false;
  }
  // Lower tracks that did not exist are created idle: track 2 on an empty player gives three
  // tracks, the first two without animation.
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
  tracks_[track] = Track{a, loop, 0.0, false, 0};
  applyPose();
  return true;
}

void SkeletonPlayer::clearTracks() {
  tracks_.clear();
  pose_.setToSetup();
}

void SkeletonPlayer::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  // The track is blanked, not erased, so higher tracks keep their index and priority.
  tracks_[track] = Track{};
  applyPose();
}

bool SkeletonPlayer::setSkin(std::string_view name) {
  const SkinData* s = data_ ? data_->findSkin(name) : nullptr;
  if (!s) {
    log::error("Skeleton '" + (data_ ? data_->name() : std::string()) + "': no skin named '" +
               std::string(name) + "'");
    return false;
  }
  skin_ = s;
  skinName_ = s->name;
  return true;
}

const SkeletonPlayer::Track* SkeletonPlayer::track(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
  return tracks_[index].animation ? &tracks_[index] : nullptr;
}

std::string_view SkeletonPlayer::animationName(int index) const {
  const Track* t = track(index);
  return t ? std::string_view(t->animation->name) : std::string_view();
}

bool SkeletonPlayer::looping(int index) const {
  const Track* t = track(index);
  return t && t->loop;
}

double SkeletonPlayer::trackTime(int index) const {
  const Track* t = track(index);
  return t ? t->time : 0.0;
}

void SkeletonPlayer::update(float seconds) {
  // The comparison also turns NaN into 0.
  double dt = seconds > 0 ? seconds : 0.0;
  std::vector<SkeletonCompletion> done;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (!t.animation) continue;
    double before = t.time;
    t.time += dt;
    double d = t.animation->duration;
    bool completes = false;
    if (!t.loop) {
      completes = !t.completed && t.time >= d - kTrackEndTolerance;
      if (completes) t.completed = true;
    } else if (d <= kTrackEndTolerance) {
      completes = true;
    } else {
      // Compares whole loops before and after the step: with a duration of 0.5, going from 0.4 to
      // 1.2 raises the count from 0 to 2, which still reports one completion.
      completes = std::floor((t.time + kTrackEndTolerance) / d) >
                  std::floor((before + kTrackEndTolerance) / d);
    }
    // The name is copied because a handler may replace the data that owns it.
    if (completes) done.push_back({static_cast<int>(i), t.animation->name, ++t.completions});
  }
  applyPose();
  for (const SkeletonCompletion& c : done) completion_(c);
}

void SkeletonPlayer::applyPose() {
  // Without the reset, a bone driven only by a track just cleared would keep its last animated
  // value.
  pose_.setToSetup();
  for (const Track& t : tracks_)
    if (t.animation) pose_.apply(*t.animation, poseTime(*t.animation, t.loop, t.time));
  pose_.updateWorld();
}

void SkeletonPlayer::collectDrawItems(const Affine2& root, Color tint,
                                      std::vector<SkeletonDrawItem>& out) const {
  pose_.collectDrawItems(skin_, root, tint, out);
}

}  // namespace fl
