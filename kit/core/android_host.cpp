/*
 * Forwards kit calls to one bridged host class, each method making a single call by name.
 * Arguments travel as text: strings pass through unchanged, while numbers are converted here
 * first. The text names must match the host's own method names, so renaming a C++ method must
 * leave its quoted name alone. Only the configuration read hands an answer back; the other methods
 * drop whatever the call returns.
 */
#include "kit/core/android_host.h"

#include <charconv>

namespace kit {

namespace {
// Gives the shortest text that reads back as the same float, whatever the locale: 2.5 becomes
// "2.5" and 3 becomes "3". to_chars writes no closing NUL, so the string's end comes from r.ptr.
std::string number(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
}  // namespace

// `host` must not be null, since the methods use it without a check; bind keeps to this by never
// wrapping a null.
AndroidHost::AndroidHost(std::shared_ptr<fl::HostClass> host) : host_(std::move(host)) {}

std::shared_ptr<AndroidHost> AndroidHost::bind(std::string_view className) {
  auto host = fl::host_bridge::bind(className);
  return host ? std::make_shared<AndroidHost>(std::move(host)) : nullptr;
}

std::string AndroidHost::getLocalConfig() {
  return host_->call("getLocalConfig", {});
}
void AndroidHost::showBanner(const std::string& adParameJson) {
  host_->call("showBanner", {adParameJson});
}
// The argument is still sent, so the host method gets the one text it is called with.
void AndroidHost::hideBanner(const std::string& unused) {
  host_->call("hideBanner", {unused});
}
void AndroidHost::showInterstitial() {
  host_->call("showInterstitial", {});
}
void AndroidHost::showFullScreenVideo() {
  host_->call("showFullScreenVideo", {});
}
void AndroidHost::showVideo() {
  host_->call("showVideo", {});
}
void AndroidHost::showNativeIcon(const std::string& adParameJson) {
  host_->call("showNativeIcon", {adParameJson});
}
void AndroidHost::hideNativeIcon() {
  host_->call("hideNativeIcon", {});
}
// The level goes as decimal text, so level 3 with "start" is sent as "3", "start".
void AndroidHost::eventLevel(int level, const std::string& levelStatus) {
  host_->call("eventLevel", {std::to_string(level), levelStatus});
}
void AndroidHost::eventWithName(const std::string& name) {
  host_->call("eventWithName", {name});
}
void AndroidHost::eventWithNameAndstringValue(const std::string& name, const std::string& value) {
  host_->call("eventWithNameAndstringValue", {name, value});
}
// Despite the name, a fraction is kept: 1.5 is sent as "1.5", not rounded.
void AndroidHost::eventWithNameAndIntValue(const std::string& name, float value) {
  host_->call("eventWithNameAndIntValue", {name, number(value)});
}
void AndroidHost::eventWithNameAndJsonValue(const std::string& name, const std::string& json) {
  host_->call("eventWithNameAndJsonValue", {name, json});
}
void AndroidHost::showNativeMoreGame() {
  host_->call("showNativeMoreGame", {});
}
void AndroidHost::showPrivacyAgreement() {
  host_->call("showPrivacyAgreement", {});
}
void AndroidHost::vibrateShort() {
  host_->call("vibrateShort", {});
}
void AndroidHost::vibrateLong() {
  host_->call("vibrateLong", {});
}
void AndroidHost::gameExit() {
  host_->call("gameExit", {});
}
void AndroidHost::showRealNameAuthPanel(const std::string& unused) {
  host_->call("showRealNameAuthPanel", {unused});
}

}  // namespace kit
