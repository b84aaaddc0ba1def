#pragma once
// SkeletonComponent: the shared implementation of SkeletonAnimation (world nodes) and
// SkeletonGraphic (UI nodes): a skeleton instance on a node, posed on the frame clock.
//
// Scene data fields:
//   "skeleton"        data name, resolved through the skeleton registry (skeleton_registry.h)
//   "skin"            skin applied by initialize ("default")
//   "animation"       animation set on track 0 by initialize ("" for none), "loop" (false)
//   "timeScale"       speed factor (1)
//   "scale"           node units per skeleton unit (1)
//   "color"           tint multiplied into every slot colour (white); its alpha is Tintable's
//   "restartOnEnable" set the starting animation again, from its start, whenever the node is
//                     enabled (false); completion handlers stay
//
// State: awake initializes (initialize(false)); start tries once more if the data was not in the
// registry yet. initialize(true) rebuilds the state: tracks, skin and pose come from the data and
// the fields above, and the completion handlers are dropped. initialize(false) does nothing once
// initialized, so handlers attached after the node was first activated are kept.
// setSkeletonData takes effect at the next initialize.
// Without data an animation has nothing to play: one asked for (the starting animation by
// initialize or restartOnEnable, or setAnimation) completes at the next update, once, so that
// whoever waits for its end goes on. update() advances the animation by the
// frame's scaled time times timeScale; completion handlers run inside it (see SkeletonPlayer).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_player.h"
#include "engine/core/component.h"
#include "engine/core/tintable.h"

namespace fl {

class SkeletonComponent : public Component, public Tintable {
 public:
  using CompletionHandler = SkeletonPlayer::CompletionHandlers::Handler;

  /// The data the next initialize uses (null leaves the skeleton empty).
  void setSkeletonData(std::shared_ptr<const SkeletonData> data);
  /// The next initialize uses the registry's data of that name.
  void setSkeletonDataName(std::string name);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  /// Empties every track and returns to the setup pose; completion handlers stay.
  void clearState();
  /// Rebuilds the state from the data (see the header comment).
  void initialize(bool overwrite);
  bool initialized() const { return initialized_; }

  /// See SkeletonPlayer::setAnimation: unknown names log an error and change nothing.
  bool setAnimation(int track, std::string_view name, bool loop);
  bool setSkin(std::string_view name);
  /// The animation on `track`, "" when none.
  std::string_view animationName(int track = 0) const { return player_.animationName(track); }
  const std::string& skinName() const { return player_.skinName(); }
  /// What initialize sets up.
  void setStartingAnimation(std::string name, bool loop);
  void setInitialSkin(std::string name) { initialSkin_ = std::move(name); }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale; }
  float scale() const { return scale_; }
  void setScale(float scale) { scale_ = scale; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const override { return color_.a; }
  void setAlpha(float a) override { color_.a = a; }

  /// Runs at every completion until removed or until initialize(true); returns its id.
  int addCompletionHandler(CompletionHandler handler);
  void removeCompletionHandler(int id);
  /// The animation state itself (tracks, pose, handlers).
  SkeletonPlayer& state() { return player_; }
  const SkeletonPlayer& state() const { return player_; }

  /// Sprites to draw, back to front, in node-local units.
  std::vector<SkeletonDrawItem> drawItems() const;
  void collectDrawItems(std::vector<SkeletonDrawItem>& out) const;

  void load(const Fields& fields) override;
  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  /// extra["skeleton"], extra["skin"], extra["animation"] (track 0).
  void describe(DumpInfo& info) const override;

 private:
  void setUp(bool overwrite, bool logMissing);
  /// Without data: `animation` completes at the next update.
  void completeWithNothingToPlay(std::string_view animation);

  std::shared_ptr<const SkeletonData> data_;
  std::string dataName_;
  std::string initialSkin_ = "default";
  std::string startingAnimation_;
  bool startingLoop_ = false;
  bool restartOnEnable_ = false;
  bool initialized_ = false;
  float timeScale_ = 1;
  float scale_ = 1;
  Color color_;
  SkeletonPlayer player_;
  std::optional<std::string> nothingToPlay_;  // the animation that completes at the next update
};

}  // namespace fl
