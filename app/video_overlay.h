#pragma once
// VideoOverlay: the pretend rewarded video that the simulated Android host and WeChat platform
// show on screen, looking like a video ad player. A top-level canvas drawn above every other
// (sorting order 1000, above the kit's ad canvas at 100) blacks out the game and takes every
// press, so nothing beneath is clicked or drawn on. It shows the title "视频广告" / "Video ad",
// the pretend video (our art, a star bouncing over it), a ring at the top right that fills
// over watchSeconds of unscaled time around the seconds left, a bar under the video that fills
// with it, a line saying how long until the reward, and, once the video is over, the button
// "领取奖励" / "Get reward". Its texts are in the player's language: the running game's, or the
// system's before there is a game.
//
// The close button "×" (top left) appears only after closeAfterSeconds (3, or the whole video
// when it is shorter). Closing before the end answers false (no reward); closing after the
// end, or the reward button, answers true (watched to the end). The overlay then removes
// itself. Destroyed without an answer (the world goes), it answers false.
//
// Paths and click handlers for scripts: "VideoOverlay/Panel/BtnClose" ("BtnVideoClose"),
// "VideoOverlay/Panel/BtnReward" ("BtnVideoReward"), "VideoOverlay/Panel/Bar/Fill" and
// "VideoOverlay/Panel/Ring/Fill" (fillAmount), "VideoOverlay/Panel/Ring/Seconds" (text).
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
/// Unscaled seconds into the video before its close button appears.
inline constexpr float kVideoCloseAfterSeconds = 3;

class VideoOverlay : public Component {
  FL_COMPONENT(VideoOverlay)
 public:
  using Answer = std::function<void(bool finished)>;

  /// Builds the overlay in the current world and returns its component; `answer` runs once.
  /// `watchSeconds` (unscaled) is how long the video lasts; values below 0 count as 0.
  static VideoOverlay* show(Answer answer, float watchSeconds = 5);
  /// A presenter for the simulated hosts' presentVideo option: each call shows an overlay.
  static std::function<void(Answer)> presenter(float watchSeconds = 5);
  /// True while an overlay is up in the current world.
  static bool up();

  /// Unscaled seconds watched so far (stops at watchSeconds).
  float watched() const { return watched_; }
  bool full() const { return watched_ >= watchSeconds_; }
  /// Whether the close button shows (from closeAfterSeconds on).
  bool closable() const;
  /// Answers (false: closed early) and removes the overlay; later calls do nothing.
  void close(bool finished);

  void awake() override;
  void update() override;
  void onDestroy() override;
  /// extra["watched"]: the seconds watched; extra["answered"] and extra["closable"]: "True" or
  /// "False".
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
  Ref<Image> ring_;
  Ref<Text> seconds_;
  Ref<Text> countdown_;
  Ref<Text> playing_;
  Ref<Node> rewardButton_;
  Ref<Node> closeButton_;
  Ref<Node> spot_;
  bool chinese_ = true;
};

}  // namespace fl::app
