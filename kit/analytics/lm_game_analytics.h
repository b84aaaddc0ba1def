#pragma once
// LmGameAnalytics: the kit's client of the publisher's analytics server: the login (user id and
// the server configuration) and the transport every report uses. Each request is a POST of one
// form field "data" holding the wire JSON (wire_json.h) of an object that ends with the static
// parameters. Level and custom events go out at once, one request each (on Android to the host
// instead; in the editor nowhere); ad events wait in a queue flushed every 10 seconds from a
// successful login on. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ads/dn_ad_status.h"
#include "kit/ads/dn_ad_type.h"
#include "kit/analytics/ad_event_parameter.h"
#include "kit/analytics/event_ad_info.h"

namespace kit {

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
  /// Points the client at another server (a launch option). Only https addresses, and http
  /// ones to this machine (localhost, 127.0.0.0/8, [::1]), ending in "/" are taken; others are
  /// refused with an error line (false).
  static bool setMainUrl(std::string url);
  /// Why setMainUrl would refuse `url`; empty when it takes it.
  static std::string mainUrlRefusal(const std::string& url);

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

  // Level events (cut-mode levels come offset by their caller). Win and fail first pick the
  // result screen's full-screen ad (showGameOverAd), whatever the reporting switch says.
  static void GameStart(int level);
  static void GameWin(int level);
  static void GameFail(int level);
  /// A rewarded video (no reward callback) or an interstitial video when "auto_video_interval"
  /// (>= 1) divides `level` and "auto_video_show_type" ("all", "success", "fail") matches
  /// `levelStatus` ("reward_video" or otherwise by "auto_video_type"); else an interstitial at
  /// location Over (6). The ad manager still applies its gates.
  static void showGameOverAd(const std::string& levelStatus, int level);

  // Custom events.
  static void EventWithName(const std::string& name);
  static void EventWithNameAndstringValue(const std::string& name, const std::string& value);
  /// The value goes out as a real ("event_value":2.0).
  static void EventWithNameAndIntValue(const std::string& name, float value);
  static void EventWithNameAndJsonValue(const std::string& name,
                                        const nlohmann::ordered_json& value);

  // Ad events: queued (stamped now) when checkSwitch() allows, else dropped.
  static void EventAd(DnAdType adType, DnAdStatus adStatus);
  static void EventAdWithObj(DnAdType adType, DnAdStatus adStatus,
                             std::optional<AdEventParameter> adEventParameter);
  /// Flushes the queue every 10 seconds of kit timer time for the rest of the run (a second
  /// start replaces the first timer).
  static void startEventAdTask();
  /// One flush: everything queued now goes in one batch; a code-0 answer removes exactly
  /// those records, anything else keeps them for the next flush. One batch at a time.
  static void processEventAdQueue();

  /// The most records the queue holds; beyond it the oldest is dropped (logged at the first
  /// drop and every thousandth).
  static constexpr size_t kMaxQueuedAdRecords = 5000;
  /// Oldest first; at most kMaxQueuedAdRecords; never persisted.
  static std::deque<EventAdInfo> eventAdList;
  /// Records dropped from the full queue in this run.
  static size_t droppedAdRecords;
  static bool isProcessQueue;
  /// The id of the flush timer, -1 when none runs.
  static int eventAdTaskTimer;
  /// Forgets the queue and the flush timer's id (tests, a new world); a batch in flight is
  /// ignored when it completes.
  static void resetQueue();
};

}  // namespace kit
