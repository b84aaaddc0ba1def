#pragma once
// AdAgentCommon: the behaviour every platform agent shares: the per-location switches read
// from "ad_location_configs", the banner and icon refresh timers, and the timed interstitial.
// Each agent supplies its platform actions and the few points where the agents differ.
//
// Traps: refresh timers capture the agent; the destructor clears them.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "kit/ads/ad_agent.h"
#include "kit/ads/lm_ad_config.h"

namespace kit {

class AdAgentCommon : public AdAgent {
 public:
  AdAgentCommon() = default;
  ~AdAgentCommon() override;
  AdAgentCommon(const AdAgentCommon&) = delete;
  AdAgentCommon& operator=(const AdAgentCommon&) = delete;

  void showBannerAd(LmAdParame lmAdParame) override;
  void hideBannerAd() override;
  void showIntersititialAd(LmAdParame lmAdParame) override;
  fl::Node* showNativeIcon(LmAdParame lmAdParame) override;
  void hideNativeIcon() override;
  void initAdConfig() override;

  /// The switches of a location: its record, or both on when it is not listed.
  LmAdConfig lookUp(int location) const;
  const std::map<int, LmAdConfig>& adConfigsForTests() const { return adConfigs; }
  int refreshBannerTimerId() const { return refreshBannerTimer; }
  int refreshIconTimerId() const { return refreshIconTimer; }

 protected:
  // Platform actions.
  /// Puts up (isTimerRefresh false) or refreshes (true) the banner.
  virtual void showBannerTimerTask(int location, bool isTimerRefresh) = 0;
  /// After the refresh timer is stopped.
  virtual void hideBannerAction() = 0;
  /// After the location switch allowed it.
  virtual void showIntersititialAction(const LmAdParame& lmAdParame) = 0;
  /// The first display of the icon; may adjust the record the refreshes reuse.
  virtual void showNativeIconAction(LmAdParame& lmAdParame) = 0;
  /// Each refresh of the icon with the same record.
  virtual void refreshNativeIconAction(const LmAdParame& lmAdParame) = 0;
  /// After the icon refresh timer is stopped.
  virtual void hideNativeIconAction() = 0;

  // Where the agents differ.
  /// The raw list (null when absent); by default not logged.
  virtual void logLocationList(const nlohmann::ordered_json& list);
  /// True when an empty or absent list ends initAdConfig before the timed interstitial.
  virtual bool timedInterstitialNeedsList() const { return false; }
  /// "interval_time_show_cp" (default -1), read as an int unless the agent reads a float.
  virtual float timedInterstitialInterval() const;
  /// The banner refresh period's log line.
  virtual std::string bannerRefreshLog(int seconds) const;
  /// Extra work at the end of initAdConfig.
  virtual void afterInitAdConfig() {}

  std::map<int, LmAdConfig> adConfigs;
  int refreshBannerTimer = -1;
  int refreshIconTimer = -1;
  int timedInterstitialTimer = -1;

 private:
  void clearTimer(int& id);
};

}  // namespace kit
