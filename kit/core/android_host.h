#pragma once
// AndroidHost: the kit's Android host class, its static methods by the host's own names with
// their arguments in order, called over the engine's host bridge.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/host_bridge.h"

namespace kit {

class AndroidHost {
 public:
  explicit AndroidHost(std::shared_ptr<fl::HostClass> host);
  /// The host class of that name over the bridge, or null with an error line when none is
  /// installed.
  static std::shared_ptr<AndroidHost> bind(std::string_view className);
  /// The bridged host class the methods are called on.
  const std::shared_ptr<fl::HostClass>& hostClass() const { return host_; }

  /// The host's configuration as JSON object text.
  std::string getLocalConfig();
  /// `adParameJson`: the JSON form of an ad placement record.
  void showBanner(const std::string& adParameJson);
  /// `unused` is always empty.
  void hideBanner(const std::string& unused);
  void showInterstitial();
  void showFullScreenVideo();
  /// The result arrives later as a message to the app.
  void showVideo();
  void showNativeIcon(const std::string& adParameJson);
  void hideNativeIcon();
  /// `levelStatus`: "start", "complete" or "fail".
  void eventLevel(int level, const std::string& levelStatus);
  void eventWithName(const std::string& name);
  void eventWithNameAndstringValue(const std::string& name, const std::string& value);
  void eventWithNameAndIntValue(const std::string& name, float value);
  void eventWithNameAndJsonValue(const std::string& name, const std::string& json);
  void showNativeMoreGame();
  void showPrivacyAgreement();
  void vibrateShort();
  void vibrateLong();
  void gameExit();
  /// `unused` is always empty.
  void showRealNameAuthPanel(const std::string& unused);

 private:
  std::shared_ptr<fl::HostClass> host_;
};

}  // namespace kit
