/*
 * Logs in to the analytics server and supplies the address, static parameters, switch and POST
 * that reports are built on. A login fills one shared JSON object with static parameters, lets the
 * platform tool add device fields, and posts it. A code-0 answer then stores the user id, replaces
 * the configuration and starts the ad-event flush. The base address is shared by the URL methods,
 * while the ids live in the stored settings and so reach later requests through getStaticParame.
 */
#include "kit/analytics/lm_game_analytics.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/storage/stored_settings.h"
#include "kit/analytics/wire_json.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_tool.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// The function-local static is built on first use, so it is ready even for a call made during
// static initialization. Returning a reference lets setMainUrl replace the text in place.
std::string& mainUrl() {
  static std::string url = "https://analytics.flushline.example/";
  return url;
}

// An integer or its text, as a 32-bit int.
std::optional<int> readInt(const Json& v) {
  // The range check makes an id such as 3000000000 read as no value instead of a wrapped negative
  // int.
  if (v.is_number_integer()) {
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_string()) return fl::parseWhole(v.get_ref<const std::string&>());
  return std::nullopt;
}

void takeLoginAnswer(const std::string& body) {
  std::string problem;
  Json answer = fl::parseJson<Json>(body, &problem);
  if (!problem.empty()) fl::log::error("Login answer refused: " + problem);
  if (answer.is_discarded() || !answer.is_object()) return;
  auto code = answer.find("code");
  // An empty optional compares unequal to 0, so an unreadable code ends here just like a nonzero
  // one; both 0 and "0" pass.
  if (code == answer.end() || readInt(*code) != 0) return;
  std::optional<int> uid;
  if (auto data = answer.find("data"); data != answer.end() && data->is_object())
    if (auto u = data->find("uid"); u != data->end()) uid = readInt(*u);
  LmGameAnalytics::showLog("登录成功! >>result:" + fl::log::excerpt(body) +
                           " #uid=" + (uid ? std::to_string(*uid) : std::string("null")));
  // Without a readable uid the stored one is left alone, and later requests keep sending it.
  if (uid) {
    fl::StoredSettings::current().setInt(LmConstant::ST_KEY_UID, *uid);
    fl::StoredSettings::current().save();
  }
  // The move empties app_data inside the answer, so nothing below may read it. The log flag is
  // read after the replacement so that it can follow the new configuration.
  if (auto appData = answer.find("app_data"); appData != answer.end() && !appData->is_null()) {
    LmUtils::replaceConfig(std::move(*appData));
    LmUtils::show_log_to_console = LmUtils::getConfigBooleanValue("show_log_to_console", false);
  }
  // A code-0 answer gets here even without a uid or app_data, so the ad queue is flushed in those
  // cases too.
  LmGameAnalytics::startEventAdTask();
}

}  // namespace

const std::string& LmGameAnalytics::MAIN_URL() {
  return mainUrl();
}
std::string LmGameAnalytics::LOGIN_URL() {
  return mainUrl() + "as/login/v2";
}
std::string LmGameAnalytics::EVENT_AD_URL() {
  return mainUrl() + "ae/ad";
}
std::string LmGameAnalytics::EVENT_URL() {
  return mainUrl() + "ae/event";
}
std::string LmGameAnalytics::EVENT_LEVEL_URL() {
  return mainUrl() + "ae/glevel";
}

namespace {
// Whether the host of the http(s) address `url` is this machine (localhost, 127.0.0.0/8, ::1).
bool loopbackHost(const std::string& url) {
  size_t start = url.find("://") + 3;
  std::string authority = url.substr(start, url.find('/', start) - start);
  if (authority.find('@') != std::string::npos) return false;
  std::string host;
  // An IPv6 host has colons of its own, so it is cut at the bracket and not at the first colon.
  if (!authority.empty() && authority[0] == '[')
    host = authority.substr(0, authority.find(']') + 1);
  else
    host = authority.substr(0, authority.find(':'));
  if (host == "localhost" || host == "[::1]") return true;
  in_addr v4{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}
}  // namespace

std::string LmGameAnalytics::mainUrlRefusal(const std::string& url) {
  bool https = url.rfind("https://", 0) == 0, http = url.rfind("http://", 0) == 0;
  bool clean = url.find_first_of(" \t\r\n?#") == std::string::npos;
  if (!(https || http) || !clean || url.size() < 10 || url.back() != '/')
    return "an http or https address ending in \"/\"";
  // Plain http would carry the login (device and user ids) readable on the way.
  if (http && !loopbackHost(url)) return "https, or http to this machine only";
  return {};
}

bool LmGameAnalytics::setMainUrl(std::string url) {
  if (std::string why = mainUrlRefusal(url); !why.empty()) {
    fl::log::error("Analytics address refused (" + why + "): " + url);
    return false;
  }
  mainUrl() = std::move(url);
  return true;
}

void LmGameAnalytics::showLog(std::string_view message) {
  LmUtils::showLog("[DnAnalytics] --- " + std::string(message), LmLogType::Info);
}

bool LmGameAnalytics::checkSwitch() {
  Reports reports = currentPlatformProfile().reports;
  if (reports == Reports::Off) {
    showLog("测试模式下，不进行服务器上报！");
    return false;
  }
  // Reports through the host need no dn_app_id, so this case passes before the configuration is
  // looked at.
  if (reports == Reports::ThroughHost ||
      (LmUtils::config && !LmUtils::config->otherConfig->dn_app_id.empty()))
    return true;
  showLog("dn_app_id 未配置，不进行上报！");
  return false;
}

void LmGameAnalytics::getStaticParame(Json& data) {
  fl::StoredSettings& store = fl::StoredSettings::current();
  const LmCommonConfig* config = LmUtils::config.get();
  const LmWechatConfig* wechat = config ? config->wechatConfig.get() : nullptr;
  std::string uuid = store.getString(LmConstant::ST_KEY_UUID, "");
  // An empty result is not stored, so the next call tries again; otherwise the stored id is reused
  // by each request.
  if (uuid.empty()) {
    uuid = LmUtils::agenerteUUID();
    if (!uuid.empty()) store.setString(LmConstant::ST_KEY_UUID, uuid);
  }
  data["app_id"] = config ? config->otherConfig->dn_app_id : std::string();
  data["sdk_version"] = LmUtils::version;
  data["app_type"] = 3;
  data["country"] = "CN";
  data["uuid"] = uuid;
  // Stays -1 until a login has stored an id.
  data["uid"] = store.getInt(LmConstant::ST_KEY_UID, -1);
  data["is_aes"] = false;
  data["channel"] = "wechat";
  data["app_version"] = wechat ? wechat->version : std::string();
  data["bep_app_id"] = wechat ? wechat->appId : std::string();
}

void LmGameAnalytics::getDeviceInfo(std::shared_ptr<Json> data, CallBack callBack) {
  if (!LmUtils::lmTool) {
    callBack(false, "获取设备信息失败");
    return;
  }
  LmUtils::lmTool->getDeviceInfo(std::move(data), [callBack](bool ok, std::string text) {
    if (ok) {
      showLog("获取设备信息完成！");
      callBack(true, std::move(text));
    } else {
      callBack(false, "获取设备信息失败");
    }
  });
}

// Failures reach the same callback as answers, told apart by the flag alone. True means a body
// arrived, not that the server accepted the data.
void LmGameAnalytics::connect(const std::string& url, const Json& data, CallBack callBack) {
  std::string text = toWireJson(data);
  showLog("connect: #url" + url + " #paramer:" + text);
  LmUtils::sendPostRequest(
      url, {{"data", text}},
      HttpRequestCallBack([callBack](std::string body) { callBack(true, std::move(body)); },
                          [callBack](std::string error) { callBack(false, std::move(error)); }));
}

void LmGameAnalytics::login(CallBack callBackFunc) {
  showLog("调用登录接口");
  if (currentPlatformProfile().reports == Reports::Off) {
    callBackFunc(true, "");
    return;
  }
  // The object is shared because the device fields may arrive after login has returned; the
  // lambda's copy keeps it alive until it is posted.
  auto data = std::make_shared<Json>(Json::object());
  getStaticParame(*data);
  getDeviceInfo(data, [data, callBackFunc](bool ok, std::string text) {
    if (!ok) {
      showLog(text);
      return;
    }
    connect(LOGIN_URL(), *data, [callBackFunc](bool sent, std::string body) {
      if (sent)
        takeLoginAnswer(body);
      else
        showLog("登录失败!");
      // Runs after takeLoginAnswer, so the caller already sees the new user id and configuration.
      callBackFunc(sent, body);
    });
  });
}

}  // namespace kit
