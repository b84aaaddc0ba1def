#pragma once
// SimulatedAndroidHost: a desktop stand-in for the kit's Android host class. It answers
// getLocalConfig from its options, writes every call to the log ("[AndroidHost] showVideo()")
// and keeps it in calls(), and answers showVideo with a message carrying
// {"code": <code>, "msg": <text>} after a delay of unscaled frame time.
//
// With a video presenter (options.presentVideo, e.g. an on-screen pretend video), showVideo asks
// the presenter instead: a video watched to the end sends the configured code and text, a video
// closed early sends {"code": 0, "msg": "closed"}. The answer goes out on the next advance after
// the presenter gives it, never inside the presenter's call. A showVideo while a presented video
// is still up is recorded and otherwise ignored: the video on screen answers for both.
//
// Options come from the "android" object of a host configuration file:
//   {"android": {"local_config": {...} or "text", "message_node": "Node",
//                "video_result_method": "onVideo",
//                "video": {"code": 1, "msg": "", "delay": 1, "overlay": true}}}
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace fl {

class World;

struct SimulatedAndroidHostOptions {
  /// What getLocalConfig returns (JSON object text, or anything to simulate a broken host).
  std::string localConfig = "{}";
  /// Node path and method that receive the showVideo result.
  std::string messageNode;
  std::string videoResultMethod;
  /// The result: code 1 is a reward earned, anything else a failure.
  int videoCode = 1;
  std::string videoMessage = "ok";
  /// Seconds (unscaled) from showVideo to its result; 0 delivers on the next advance.
  float videoDelay = 1;
  /// "video.overlay": whether the app should present videos on screen (see presentVideo);
  /// unset leaves it to the app (on in a window, off headless).
  std::optional<bool> videoOverlay;
  /// When set, shows a video and calls `answer(finished)` once, at once or later; the host
  /// then ignores videoDelay. Answers after the first, or after the host is gone, are dropped.
  std::function<void(std::function<void(bool finished)> answer)> presentVideo;
};

/// The result a video closed early sends: {"code": 0, "msg": "closed"}.
inline constexpr int kVideoClosedCode = 0;
inline constexpr const char* kVideoClosedMessage = "closed";

/// The options in a host configuration file's text; keys it lacks keep their defaults, and a
/// file without an "android" object gives all defaults. Null, with an error line, when the
/// text is not a JSON object or a key has the wrong type.
std::optional<SimulatedAndroidHostOptions> parseSimulatedAndroidHostOptions(std::string_view text);

class SimulatedAndroidHost final : public HostClass {
 public:
  explicit SimulatedAndroidHost(SimulatedAndroidHostOptions options);

  /// Records the call; getLocalConfig answers the configured text, showVideo sends its result
  /// later, every other method only records.
  std::string call(std::string_view method, const std::vector<std::string>& args) override;

  /// Every call so far, in order, as "name(arg, ...)" with text arguments quoted.
  const std::vector<std::string>& calls() const { return calls_; }
  /// Forgets the calls so far (the log keeps them).
  void clearCalls() { calls_.clear(); }
  /// Moves the host's clock on and sends the messages that have come due.
  void advance(float seconds);
  /// Messages waiting to be sent (presenter answers included).
  size_t pendingMessages() const { return pending_.size() + answers_->size(); }
  /// True while a presented video has not answered yet.
  bool videoUp() const { return *videoUp_; }
  /// Advances `host` by the unscaled time of every frame of `world` (delayed-call stage).
  static void attach(const std::shared_ptr<SimulatedAndroidHost>& host, World& world);

 private:
  void record(std::string call);
  struct Pending {
    float due;
    std::string node, method, argument;
  };
  void queueResult(int code, const std::string& message, float delay);
  void showVideo();
  SimulatedAndroidHostOptions options_;
  std::vector<std::string> calls_;
  std::vector<Pending> pending_;
  // Shared with the presenter's answer, which may outlive the host: finished flags in order.
  std::shared_ptr<std::vector<bool>> answers_ = std::make_shared<std::vector<bool>>();
  std::shared_ptr<bool> videoUp_ = std::make_shared<bool>(false);
  float clock_ = 0;
};

}  // namespace fl
