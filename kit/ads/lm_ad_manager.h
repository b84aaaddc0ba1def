#pragma once
// LmAdManager: the one entry point for ads. It owns the platform's agent (chosen once), applies
// the kit-wide gates (server init, the first-show time since launch, the interval between
// interstitials, the interstitial delay, the icon switch), runs the move-button banner strategy
// of the result screen on the mini-game platform, and turns the Android host's rewarded-video
// result into the pending callback. Reached as LmUtils::adManager. Main thread only.
//
// Gates run left to right and the first that fails ends the request after its own log line.
// Times are whole seconds of LmUtils::ConvertDateTimeToLong() since LmUtils::luanch_time.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/object.h"
#include "kit/ads/ad_agent.h"
#include "kit/ads/dn_ad_status.h"
#include "kit/ads/dn_ad_type.h"

namespace fl {
class Node;
}

namespace kit {

class LmAdManager {
 public:
  /// A banner's height (screen pixels) until a platform reports one.
  static constexpr float kDefaultBannerHeight = 315;
  /// The space kept between a banner and the button moved up above it.
  static constexpr float kBannerButtonGap = 10;
  /// How far the editor moves the button: its widget banner has a fixed size.
  static constexpr float kEditorButtonLift = 170;

  /// Makes the running platform's agent (there is one for every platform), sets bannerHeight
  /// to kDefaultBannerHeight and runs init.
  LmAdManager();
  ~LmAdManager();
  LmAdManager(const LmAdManager&) = delete;
  LmAdManager& operator=(const LmAdManager&) = delete;

  /// Calls the agent's init. The agent (Android's, else WeChat's, else the editor's) is the
  /// one made at construction.
  void init();
  /// At the kit's server init: the agent reads its configuration.
  void initAdConfig();

  void showBannerAd(int lmAdLocation);
  void hideBannerAd();
  /// Gates: server init, first-show time, interval; then at once or after
  /// "interstitial_delay_show_time" seconds (no gate again when the delay ends).
  void showIntersititialAd(int lmAdLocation);
  void showIntersitialVideoAd();
  /// Gate: server init only. A non-null callback is kept for the host's result message; when
  /// the kit is not initialised its onFail gets "激励视频加载失败！".
  void showReardVideoAd(RewardVideoCallBackPtr rewardVideoCallBack);
  /// Gates: server init, first-show time, "native_icon_refresh_time" > 0. Always null.
  fl::Node* showNativeIconAd(LmAdParame lmAdParame);
  void hideNativeIcon();
  void showCustomAd(LmAdParame lmAdParame);
  void hideCustomAd(int location);

  /// The host's rewarded-video result {"code": 1 for a reward, "msg": text}: the pending
  /// callback gets onSuccess or onFail(msg) and is cleared. Malformed text delivers nothing and
  /// keeps the callback (error line).
  void rewardVideoAdCallBack(const std::string& result);
  /// The result screen's banner: on the mini-game platform the configured strategy may hide the
  /// banner and bring it back after a delay; otherwise `button` moves up at once and the
  /// banner is shown.
  void ShowMoveBtnBanner(int location, fl::Node* button);
  /// Moves the stored button up by the banner height + kBannerButtonGap (kEditorButtonLift in
  /// the editor).
  void moveBannerAdButton();
  /// A platform's ad status report; counts successful banner displays and takes their height.
  void adShowListener(DnAdType adType, DnAdStatus dnAdStatus,
                      const nlohmann::ordered_json* jsonData);

  /// The callback of the rewarded video pending on the Android path.
  RewardVideoCallBackPtr rewardVideoCallBackObj;
  int32_t bannerShowCount = 0;
  /// The last reported banner height, or the last offset applied to the moved button.
  float bannerHeight = kDefaultBannerHeight;

  // Read-only views for tests and the scene dump.
  AdAgent* agent() const { return adAgent.get(); }
  int64_t insertLastShowTime() const { return _insertLastShowTime; }
  int32_t moveBtnBannerRequests() const { return moveBtnBannerRequestCount; }
  bool moveBtnBannerPending() const { return isMoveBtnBanner; }

 private:
  bool checkShowAdTime();
  bool checkInsertAdTime();

  std::shared_ptr<AdAgent> adAgent;
  int64_t _insertLastShowTime = 0;
  int32_t moveBtnBannerShowCount = 0;
  int32_t moveBtnBannerRequestCount = 0;
  bool isMoveBtnBanner = false;
  fl::Ref<fl::Node> moveButton;
};

}  // namespace kit
