#pragma once
// SkeletonPlayer: the animation state of one skeleton instance: its skin, its tracks (one
// animation each, played once or looped), its pose and its completion handlers.
//
// Tracks: setAnimation(track, ...) replaces what that track plays, from time 0, and poses the
// skeleton at once. Each update applies the tracks in ascending order over the setup pose, so a
// higher track overrides the values it animates. A non-looping animation holds its last frame
// after its end.
//
// Completion: the handlers run after the pose of the update is applied,
//   - once for a non-looping animation, in the first update whose track time reaches its
//     duration (a 0.5 s animation completes at the 30th update of 1/60 s after it was set);
//   - for a looping animation, at every update in which the track time passes a multiple of its
//     duration (at most once per update; a looping animation of zero length completes at every
//     update).
// Times within 10 microseconds of the end count as reaching it. Handlers may set animations,
// change the data or remove handlers; such changes apply from then on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/callback_list.h"
#include "engine/anim/skeleton_pose.h"

namespace fl {

struct SkeletonCompletion {
  int track = 0;
  std::string animation;
  int count = 0;  ///< completions of this track's current animation so far, this one included
};

class SkeletonPlayer {
 public:
  using CompletionHandlers = CallbackList<const SkeletonCompletion&>;
  /// Tracks are 0 .. kMaxTracks - 1.
  static constexpr int kMaxTracks = 8;

  SkeletonPlayer() = default;
  /// Uses `data` (null: an empty skeleton): tracks cleared, skin "default", setup pose.
  /// Completion handlers are kept.
  void setData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  /// Plays `name` on `track` from its start. Unknown name, bad track or no data: error line,
  /// false, nothing changes.
  bool setAnimation(int track, std::string_view name, bool loop);
  /// Empties every track and returns to the setup pose.
  void clearTracks();
  void clearTrack(int track);
  /// Unknown skin: error line, false, the skin stays.
  bool setSkin(std::string_view name);
  const std::string& skinName() const { return skinName_; }

  /// The animation playing on `track`, "" when none.
  std::string_view animationName(int track = 0) const;
  bool looping(int track = 0) const;
  /// Seconds since the track's animation was set (keeps growing past a non-looping end).
  double trackTime(int track = 0) const;

  /// Advances every track by `seconds` (negative counts as 0), poses, then runs completions.
  void update(float seconds);

  CompletionHandlers& completion() { return completion_; }
  const SkeletonPose& pose() const { return pose_; }
  /// Sprites of the current pose in draw order (see SkeletonPose::collectDrawItems).
  void collectDrawItems(const Affine2& root, Color tint, std::vector<SkeletonDrawItem>& out) const;

 private:
  struct Track {
    const SkeletonAnimationData* animation = nullptr;
    bool loop = false;
    double time = 0;
    bool completed = false;
    int completions = 0;
  };
  const Track* track(int index) const;
  void applyPose();

  std::shared_ptr<const SkeletonData> data_;
  const SkinData* skin_ = nullptr;
  std::string skinName_ = "default";
  std::vector<Track> tracks_;
  SkeletonPose pose_;
  CompletionHandlers completion_;
};

}  // namespace fl
