/*
 * Brings the kit up and keeps its shared state in statics. init loads the running platform's
 * configuration, makes the ad manager and the tool, queues the ad setup and hands over to the
 * tool, which calls emitServerInit at once or when its login ends. Actions registered before that
 * wait in a queue; later ones run immediately. The scalar configuration getters turn a member into
 * text first and parse that, so a number or flag may be stored as a JSON value or as a string.
 * HTTP requests run as routines of the live component.
 */
#include "kit/core/lm_utils.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/number_text.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/core/android_java_class_helper.h"
#include "kit/core/crypto_primitives.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_http_request.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_tool.h"
#include "kit/platform/platform_profile.h"

namespace kit {

using Json = nlohmann::ordered_json;

fl::Ref<LmUtils> LmUtils::instance;
std::unique_ptr<LmAdManager> LmUtils::adManager;
std::unique_ptr<LmTool> LmUtils::lmTool;
const std::string LmUtils::version = "1.0.6";
std::unique_ptr<Json> LmUtils::configJsonData;
bool LmUtils::show_log_to_console = false;
int64_t LmUtils::luanch_time = 0;
bool LmUtils::commonIsInit = false;
std::unique_ptr<LmCommonConfig> LmUtils::config;
fl::Ref<fl::Node> LmUtils::_moreGamesWidget;
fl::Ref<fl::Node> LmUtils::_privacyWidget;
// Filled only between the making of the tool and emitServerInit, which empties it.
std::vector<std::function<void()>> LmUtils::serverInitEvents;

namespace {

// A function-local static is built on first use, so a call made during another source file's
// static initialization still finds it constructed. Empty means the system clock.
std::function<int64_t()>& timeSource() {
  static std::function<int64_t()> source;
  return source;
}

std::string trimmed(std::string_view text) {
  // The parameter is unsigned because std::isspace is undefined for negative values, which bytes
  // of UTF-8 text become where char is signed.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Null when there is no configuration, when it is not an object or when the key is absent. The
// pointer aims into configJsonData and dies when that is replaced. A member holding JSON null
// counts as present.
const Json* configMember(std::string_view key) {
  const Json* data = LmUtils::configJsonData.get();
  if (!data || !data->is_object()) return nullptr;
  auto it = data->find(std::string(key));
  return it == data->end() ? nullptr : &*it;
}

void logMissing(std::string_view key) {
  LmUtils::showLog("配置中没有" + std::string(key) + "参数！", LmLogType::Info);
}

void logUnreadable(std::string_view key, const char* type, const std::string& text) {
  LmUtils::showLog("configuration value \"" + std::string(key) + "\" is not " + type + ": " + text,
                   LmLogType::Error);
}

}  // namespace

// Strings lose their quotes, booleans become "True" or "False", and floats take the shortest text
// that reads back to the same value: 2.50 gives "2.5", and 3.0 gives "3", which the integer getter
// can then read. Whole numbers, null, arrays and objects keep their JSON text.
std::string configTextForm(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_float()) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value.get<double>());
    return std::string(buf, r.ptr);
  }
  return value.dump();
}

void LmUtils::awake() {
  init();
}

void LmUtils::init() {
  luanch_time = ConvertDateTimeToLong();
  // A second component stops here and leaves the configuration, tool and queue of the first in
  // place.
  if (instance) return;
  showLog("Lm广告组件， 版本：" + version + " init", LmLogType::Info);
  instance = this;
  // Must exist before loadConfig, which writes dn_app_id into its otherConfig.
  config = std::make_unique<LmCommonConfig>();
  const Json* data = loadConfig();
  // On failure the instance stays set but lmTool stays null, so registerServerInitEvent turns
  // actions away and server init is not announced.
  if (!data || !config->init_local_config(data)) {
    showLog("本地配置验证失败，请先检查本地配置！", LmLogType::Error);
    return;
  }
  showLog("本地配置文件：" + configJsonData->dump(), LmLogType::Info);
  adManager = std::make_unique<LmAdManager>();
  const PlatformProfile& platform = currentPlatformProfile();
  showLog(std::string("当前平台为：") + platform.logName, LmLogType::Info);
  // Made before the registration below, which would be dropped while lmTool is null.
  lmTool = platform.makeTool();
  // Queued before lmTool->init, because the Android tool announces server init inside that call.
  // Being registered first, it reads the log switch and sets up the ads before later listeners
  // run.
  registerServerInitEvent([] {
    show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
    showLog("组件配置初始化完成，执行广告配置初始化！", LmLogType::Info);
    if (adManager) adManager->initAdConfig();
  });
  // Survives scene changes from here on, also when the tool announces server init at once.
  fl::Node* top = node();
  while (top->parent()) top = top->parent();
  top->setPersistent(true);
  lmTool->init(*configJsonData);
}

// Without a section name in the profile, the host's whole JSON object is the configuration;
// otherwise it is the named section of the bundled resource. The result points into configJsonData
// and is null on failure. Judge success by the result: the later checks can fail while
// configJsonData holds the whole document.
const Json* LmUtils::loadConfig() {
  configJsonData.reset();
  const char* section = currentPlatformProfile().configSection;
  if (!section) {
    auto host = AndroidJavaClassHelper::Instance();
    if (!host) return nullptr;
    std::string text = host->getLocalConfig();
    showLog("获取到原生端服务器配置:" + fl::log::excerpt(text), LmLogType::Info);
    // This wording serves text that parses but is not an object, such as an array.
    std::string problem = "is not a JSON object";
    Json parsed = fl::parseJson<Json>(text, &problem);
    if (parsed.is_discarded() || !parsed.is_object()) {
      fl::log::error("Android host configuration " + problem);
      return nullptr;
    }
    configJsonData = std::make_unique<Json>(std::move(parsed));
    return configJsonData.get();
  }
  auto text = fl::Resources::loadText("LmConfig/configs");
  if (!text) {
    fl::log::error("Kit configuration resource LmConfig/configs not found");
    return nullptr;
  }
  std::string problem = "is not a JSON object";
  Json whole = fl::parseJson<Json>(*text, &problem);
  if (whole.is_discarded() || !whole.is_object()) {
    fl::log::error("Kit configuration LmConfig/configs " + problem);
    return nullptr;
  }
  configJsonData = std::make_unique<Json>(std::move(whole));
  const Json& all = *configJsonData;
  auto other = all.find("other");
  if (other == all.end() || !other->is_object() || !other->contains("dn_app_id")) {
    fl::log::error("dn_app_id 未配置！组件不执行初始化！");
    return nullptr;
  }
  // Lies outside the platform section, so it is taken now, before the section replaces the whole
  // document.
  config->otherConfig->dn_app_id = configTextForm((*other)["dn_app_id"]);
  // Points into the whole document; the section is copied into a new object before the assignment
  // below frees the old one.
  auto it = all.find(section);
  if (it == all.end()) {
    fl::log::error(std::string("Kit configuration has no \"") + section + "\" section");
    return nullptr;
  }
  // The current configuration is the platform section from here on.
  configJsonData = std::make_unique<Json>(*it);
  return configJsonData.get();
}

void LmUtils::emitServerInit() {
  showLog("组件初始化成功！", LmLogType::Info);
  // Set before the events run, so an action registered by one of them runs at once instead of
  // joining a queue that has already been taken.
  commonIsInit = true;
  // Moved to a local, so the loop's vector cannot change under it and a repeated announcement does
  // not run the same events again.
  auto events = std::move(serverInitEvents);
  serverInitEvents.clear();
  for (auto& event : events) event();
}

// The result tells whether the method name is known, not whether anything acted on it: a reward
// result is accepted even when there is no ad manager.
bool LmUtils::receiveHostMessage(std::string_view method, const std::string& argument) {
  if (method == "rewardVideoAdCallBack") {
    rewardVideoAdCallBack(argument);
    return true;
  }
  // Ad event notices of the host: accepted, nothing to do.
  return method == "BepEventAd" || method == "BepEventAdWithObj";
}

void LmUtils::rewardVideoAdCallBack(const std::string& result) {
  showLog("rewardVideoAdCallBack result：" + fl::log::excerpt(result), LmLogType::Info);
  if (adManager) adManager->rewardVideoAdCallBack(result);
}

// An action is dropped while there is no tool, run inside this call once server init has been
// announced, and queued in between. The caller gets no sign of which happened, apart from the log
// line for a drop.
void LmUtils::registerServerInitEvent(std::function<void()> action) {
  if (!lmTool) {
    showLog("组件未完成基础初始化，不执行回调监听", LmLogType::Info);
    return;
  }
  if (commonIsInit) {
    action();
    return;
  }
  serverInitEvents.push_back(std::move(action));
}

bool LmUtils::checkCommonIsInit() {
  if (!commonIsInit) showLog("组件未初始化成功！", LmLogType::Info);
  return commonIsInit;
}

void LmUtils::showLog(std::string_view message, LmLogType logType) {
  bool everything = currentPlatformProfile().logsEverything;
  // Where the profile does not log everything, errors always pass, while Info and Warn need both
  // finished start-up and the configured switch. Start-up Info lines are therefore dropped there
  // even if the configuration turns the switch on.
  if (!everything && logType != LmLogType::Error && !(commonIsInit && show_log_to_console)) return;
  std::string line = "[LmCommon]:" + std::string(message);
  if (logType == LmLogType::Info)
    fl::log::info(line);
  else
    fl::log::error(line);
}

bool LmUtils::checkConfigHashKey(std::string_view key) {
  return configMember(key) != nullptr;
}

// Unlike the other getters, it logs nothing for an absent key, and it does not trim the text.
std::string LmUtils::getConfigStrValue(std::string_view key, std::string_view defaultValue) {
  const Json* v = configMember(key);
  return v ? configTextForm(*v) : std::string(defaultValue);
}

int LmUtils::getConfigIntValue(std::string_view key, int defaultValue) {
  const Json* v = configMember(key);
  // The comma operator logs first and then yields the default as the return value.
  if (!v) return logMissing(key), defaultValue;
  std::string text = trimmed(configTextForm(*v));
  std::string_view digits = text;
  // The sign is taken off before parsing, so " +12 " is trimmed to "+12" and read from "12". A
  // lone "+" is kept and goes to the parser as it is.
  if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
  std::optional<int> out = fl::parseWhole(digits);
  if (!out) return logUnreadable(key, "an integer", text), defaultValue;
  return *out;
}

float LmUtils::getConfigFloatValue(std::string_view key, float defaultValue) {
  const Json* v = configMember(key);
  if (!v) return logMissing(key), defaultValue;
  // Takes the same route as the integer getter: the JSON number 2.50 and the string " +2.5 " both
  // reach the parser as "2.5".
  std::string text = trimmed(configTextForm(*v));
  std::string_view digits = text;
  if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
  std::optional<float> out = fl::parseDecimal(digits);
  if (!out) return logUnreadable(key, "a number", text), defaultValue;
  return *out;
}

bool LmUtils::getConfigBooleanValue(std::string_view key, bool defaultValue) {
  const Json* v = configMember(key);
  if (!v) return logMissing(key), defaultValue;
  std::string text = configTextForm(*v);
  // Exact lower-case strings end here. A JSON true arrives as "True" and, like " TRUE ", matches
  // only after the trimming and lower-casing below; "1" or "yes" matches nothing and gives the
  // default with an error line.
  if (text == "true") return true;
  if (text == "false") return false;
  std::string word = trimmed(text);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return true;
  if (word == "false") return false;
  return logUnreadable(key, "a boolean", text), defaultValue;
}

// Hands out a copy, so changes to it do not reach the configuration. The member's type is not
// checked, and an absent key gives JSON null, not an empty array.
Json LmUtils::getConfigJsonArryValue(std::string_view key) {
  const Json* v = configMember(key);
  if (!v) return logMissing(key), Json();
  return *v;
}

// Frees the old configuration, so pointers obtained from loadConfig are invalid afterwards.
void LmUtils::replaceConfig(Json data) {
  configJsonData = std::make_unique<Json>(std::move(data));
}

void LmUtils::sendGetRequest(const std::string& url, std::optional<HttpRequestCallBack> callBack) {
  LmUtils* kit = instance.get();
  // The request runs as a routine of the component, so without one it is dropped and `callBack` is
  // not called.
  if (!kit) {
    fl::log::error("Kit request dropped, no kit component: GET " + url);
    return;
  }
  kit->startRoutine(LmHttpRequest::GetRequest(url, std::move(callBack)));
}

void LmUtils::sendPostRequest(const std::string& url, const fl::FormFields& form,
                              std::optional<HttpRequestCallBack> callBack) {
  LmUtils* kit = instance.get();
  if (!kit) {
    fl::log::error("Kit request dropped, no kit component: POST " + url);
    return;
  }
  kit->startRoutine(LmHttpRequest::PostRequest(url, form, std::move(callBack)));
}

int64_t LmUtils::ConvertDateTimeToLong() {
  // A source that has been set replaces the clock entirely; its value is returned unchanged and
  // has to be in milliseconds, like the clock's.
  if (timeSource()) return timeSource()();
  return ConvertDateTimeToLong(std::chrono::system_clock::now());
}

// An empty function brings the system clock back.
void LmUtils::setTimeSource(std::function<int64_t()> source) {
  timeSource() = std::move(source);
}

int64_t LmUtils::ConvertDateTimeToLong(std::chrono::system_clock::time_point at) {
  // The cast drops the fraction: 1,234,567 microseconds after the epoch give 1234.
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Gives 32 lower-case hex digits without hyphens, or an empty string when no random bytes could be
// had.
std::string LmUtils::agenerteUUID() {
  unsigned char bytes[16];
  if (!crypto::randomBytes(bytes, sizeof bytes)) {
    // The generator never fails once seeded by the system; an empty id is refused by callers.
    fl::log::error("Secure random generator failed; no device id made");
    return {};
  }
  // Keeps the random low half and fixes the high one: 0xAB becomes 0x0B, then 0x4B, so the 13th
  // digit is always 4. Two lines down, 0xFF becomes 0x3F, then 0xBF, so the 17th digit is one of
  // 8, 9, a and b.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first, so 0x4B is written as "4b".
    out += hex[b >> 4];
    out += hex[b & 0x0F];
  }
  return out;
}

void LmUtils::resetKit() {
  // Cleared first, so code that looks the instance up during the rest of the teardown, or in a
  // late login answer, finds null.
  instance.reset();
  adManager.reset();
  // Destroying the WeChat tool expires its alive_ marker, which makes its pending platform answers
  // drop out.
  lmTool.reset();
  _moreGamesWidget.reset();
  _privacyWidget.reset();
  configJsonData.reset();
  show_log_to_console = false;
  luanch_time = 0;
  commonIsInit = false;
  config.reset();
  // Actions still waiting are discarded without being run. A time source set through setTimeSource
  // stays in force after the reset.
  serverInitEvents.clear();
  AndroidJavaClassHelper::setInstance(nullptr);
}

}  // namespace kit
