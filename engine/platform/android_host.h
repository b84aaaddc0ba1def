#pragma once
// The Android host bridge: the static methods of a host class that the app calls by the class's
// name, and the text messages the host sends back to a node's components by method name.
//
//   auto host = android_host::bind("org.example.Host");     // null (error logged) if none
//   if (host) host->showInterstitial();
//   android_host::sendMessage("Receiver", "onResult", R"({"code":1})");
//
// A real device binds the Java class; desktop runs and tests install a simulated host
// (android_host_simulated.h). Main thread only: the host's messages are delivered on it.
#include <memory>
#include <string>
#include <string_view>

namespace fl {

/// The host class's static methods, with their arguments in order.
class AndroidHost {
 public:
  virtual ~AndroidHost() = default;
  /// The host's configuration as JSON object text.
  virtual std::string getLocalConfig() = 0;
  /// `adParameJson`: the JSON form of an ad placement record.
  virtual void showBanner(const std::string& adParameJson) = 0;
  /// `unused` is always empty.
  virtual void hideBanner(const std::string& unused) = 0;
  virtual void showInterstitial() = 0;
  virtual void showFullScreenVideo() = 0;
  /// The result arrives later as a message to the app.
  virtual void showVideo() = 0;
  virtual void showNativeIcon(const std::string& adParameJson) = 0;
  virtual void hideNativeIcon() = 0;
  /// `levelStatus`: "start", "complete" or "fail".
  virtual void eventLevel(int level, const std::string& levelStatus) = 0;
  virtual void eventWithName(const std::string& name) = 0;
  virtual void eventWithNameAndstringValue(const std::string& name, const std::string& value) = 0;
  virtual void eventWithNameAndIntValue(const std::string& name, float value) = 0;
  virtual void eventWithNameAndJsonValue(const std::string& name, const std::string& json) = 0;
  virtual void showNativeMoreGame() = 0;
  virtual void showPrivacyAgreement() = 0;
  virtual void vibrateShort() = 0;
  virtual void vibrateLong() = 0;
  virtual void gameExit() = 0;
  /// `unused` is always empty.
  virtual void showRealNameAuthPanel(const std::string& unused) = 0;
};

/// A component that takes host messages: returns false for a method it does not have.
class HostMessageReceiver {
 public:
  virtual ~HostMessageReceiver() = default;
  virtual bool receiveHostMessage(std::string_view method, const std::string& argument) = 0;
};

namespace android_host {
/// Makes `host` answer for the class `className`; a null host removes it.
void install(std::string className, std::shared_ptr<AndroidHost> host);
/// The host class of that name, or null with an error line when none is installed (no bridge).
std::shared_ptr<AndroidHost> bind(std::string_view className);
/// Host to app: calls `method` with `argument` on every HostMessageReceiver of the active
/// node found at `nodePath` (Node::findActive). False, with an error line, when no node or no
/// component took it.
bool sendMessage(std::string_view nodePath, std::string_view method, const std::string& argument);
}  // namespace android_host

}  // namespace fl
