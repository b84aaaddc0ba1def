#pragma once
// LmGameAnalytics: the kit's client of the publisher's analytics server: the login (user id and
// the server configuration) and the transport every report uses. Each request is a POST of one
// form field "data" holding the wire JSON (wire_json.h) of an object that ends with the static
// parameters. Main thread only.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace flushline {

class LmGameAnalytics {
 public:
  /// (ok, text): the transport outcome with the answer body or the error text.
  using CallBack = std::function<void(bool, std::string)>;

  /// The server's base address, ending in "/".
  static const std::string& MAIN_URL();
  static std::string LOGIN_URL();
  static std::string EVENT_AD_URL();
  static std::string EVENT_URL();
  static std::string EVENT_LEVEL_URL();
  /// Points the client at another server (a launch option). Only http or https addresses
  /// ending in "/" are taken; others are refused with an error line (false).
  static bool setMainUrl(std::string url);

  /// Logs in once: static parameters and device fields to LOGIN_URL; a code-0 answer stores the
  /// user id and puts its "app_data" in force. `callBackFunc` gets the transport outcome (in
  /// the editor (true, "") at once); it is not called when the device information fails.
  static void login(CallBack callBackFunc);
  /// Appends the ten static parameters to the object `data` (makes and stores the device id on
  /// first use).
  static void getStaticParame(nlohmann::ordered_json& data);
  /// Asks the platform tool to add its device fields; (false, "获取设备信息失败") without one.
  static void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> data, CallBack callBack);
  /// POSTs `data` as the form field "data" to `url`.
  static void connect(const std::string& url, const nlohmann::ordered_json& data,
                      CallBack callBack);
  /// Whether reports may be sent at all (never in the editor).
  static bool checkSwitch();
  /// "[DnAnalytics] --- " + message through the kit log (Info).
  static void showLog(std::string_view message);
};

}  // namespace flushline
