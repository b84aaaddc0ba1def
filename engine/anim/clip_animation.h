#pragma once
// ClipAnimation: plays named AnimationClips on its node, one at a time, once or looped.
//
// Scene data fields:
//   "clips"              array of clip objects (animation_clip.h)
//   "clip"               the default clip (default: the first clip)
//   "playAutomatically"  play the default clip whenever the component is enabled (true)
//
// play() samples the clip at time 0 at once; each update advances it by the frame's scaled time
// and samples again. A once clip ends in the first update whose time reaches its duration: its
// last frame is applied, it stops, then the end handlers run (a looping clip never ends).
// stop() and disabling stop the clip where it stands, without end handlers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/callback_list.h"
#include "engine/core/component.h"

namespace fl {

class ClipAnimation : public Component {
  FL_COMPONENT(ClipAnimation)

 public:
  /// Called with the name of the clip that ended.
  using EndHandlers = CallbackList<const std::string&>;

  /// Adds a clip or replaces the one of the same name (replacing the playing clip stops it).
  /// The first clip added becomes the default when none is set.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  /// Null when absent.
  const AnimationClip* clip(std::string_view name) const;
  const std::string& defaultClip() const { return defaultClip_; }
  void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }

  /// Plays `name` (the default clip when empty) from its start, replacing what plays. Unknown
  /// clip: error line, false, nothing changes.
  bool play(std::string_view name = {});
  /// Stops the clip where it stands (no end handlers).
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(std::string_view name) const;
  /// The playing clip's name, "" when none.
  std::string_view playingClip() const;
  /// Seconds into the playing clip (0 when none).
  float time() const { return static_cast<float>(time_); }

  /// Handlers run when a once clip ends; copies of the component start with none.
  EndHandlers& onEnd() { return onEnd_; }

  void load(const Fields& fields) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  /// extra["clip"]: the playing clip, "" when none.
  void describe(DumpInfo& info) const override;

 private:
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  const AnimationClip* playing_ = nullptr;
  double time_ = 0;
  EndHandlers onEnd_;
};

}  // namespace fl
