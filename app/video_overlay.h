#pragma once
// VideoOverlay: the pretend rewarded video that the simulated Android host and WeChat platform
// show on screen. A top-level canvas drawn above every other (sorting order 1000, above the
// kit's ad canvas at 100) dims the game and takes every press, so nothing beneath is clicked or
// drawn on; its panel shows the title "视频广告 / Video ad", a progress bar that fills over
// watchSeconds of unscaled time, a close button "×" usable at any time and, once the bar is
// full, the button "领取奖励 / Get reward".
//
// Closing answers false (closed early), the reward button true (watched to the end); the overlay
// then removes itself. Destroyed without an answer (the world goes), it answers false.
//
// Paths and click handlers for scripts: "VideoOverlay/Panel/BtnClose" ("BtnVideoClose"),
// "VideoOverlay/Panel/BtnReward" ("BtnVideoReward"), "VideoOverlay/Panel/Bar/Fill" (fillAmount).
#include <functional>

#include "engine/core/component.h"

namespace fl {
class Image;
class Text;
}  // namespace fl

namespace fl::app {

/// The top-level node's name.
inline constexpr const char* kVideoOverlayName = "VideoOverlay";
/// The overlay canvas's sorting order (the kit's ad canvas draws at 100).
inline constexpr int kVideoOverlaySortingOrder = 1000;

class VideoOverlay : public Component {
  FL_COMPONENT(VideoOverlay)
 public:
  using Answer = std::function<void(bool finished)>;

  /// Builds the overlay in the current world and returns its component; `answer` runs once.
  /// `watchSeconds` (unscaled) is how long the bar takes to fill; values below 0 count as 0.
  static VideoOverlay* show(Answer answer, float watchSeconds = 5);
  /// A presenter for the simulated hosts' presentVideo option: each call shows an overlay.
  static std::function<void(Answer)> presenter(float watchSeconds = 5);
  /// True while an overlay is up in the current world.
  static bool up();

  /// Unscaled seconds watched so far (stops at watchSeconds).
  float watched() const { return watched_; }
  bool full() const { return watched_ >= watchSeconds_; }
  /// Answers (false: closed early) and removes the overlay; later calls do nothing.
  void close(bool finished);

  void awake() override;
  void update() override;
  void onDestroy() override;
  /// extra["watched"]: the seconds watched; extra["answered"]: "True" or "False".
  void describe(DumpInfo& info) const override;

 private:
  void showProgress();
  // Calls the answer once.
  void give(bool finished);
  Answer answer_;
  float watchSeconds_ = 5;
  float watched_ = 0;
  bool answered_ = false;
  Ref<Image> fill_;
  Ref<Text> countdown_;
  Ref<Node> rewardButton_;
  Ref<Node> spot_;
};

}  // namespace fl::app
