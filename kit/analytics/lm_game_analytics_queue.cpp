// LmGameAnalytics: the ad-event queue and its 10-second flush.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/analytics/wire_json.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

/// Bumped by resetQueue, so that a batch of an earlier run touches nothing when it completes.
int queueGeneration = 0;
/// Records of the batch in flight that were dropped from the front of a full queue meanwhile.
size_t droppedFromBatch = 0;
/// Drops are logged at the first and then at every this many.
constexpr size_t kDropReportEvery = 1000;

/// Whether `body` is a JSON object whose "code" reads 0 (as a number or its text).
bool answerIsCodeZero(const std::string& body) {
  Json answer = fl::parseJson<Json>(body);
  if (answer.is_discarded() || !answer.is_object()) return false;
  auto code = answer.find("code");
  if (code == answer.end()) return false;
  if (code->is_number_integer()) return code->get<int64_t>() == 0;
  if (code->is_string()) {
    return fl::parseWhole(code->get_ref<const std::string&>()) == 0;
  }
  return false;
}

}  // namespace

std::deque<EventAdInfo> LmGameAnalytics::eventAdList;
size_t LmGameAnalytics::droppedAdRecords = 0;
bool LmGameAnalytics::isProcessQueue = false;
int LmGameAnalytics::eventAdTaskTimer = -1;

void LmGameAnalytics::EventAd(DnAdType adType, DnAdStatus adStatus) {
  EventAdWithObj(adType, adStatus, std::nullopt);
}

void LmGameAnalytics::EventAdWithObj(DnAdType adType, DnAdStatus adStatus,
                                     std::optional<AdEventParameter> adEventParameter) {
  if (!checkSwitch()) return;
  // Without a flush (a failed login) the queue would grow for the whole run.
  if (eventAdList.size() >= kMaxQueuedAdRecords) {
    eventAdList.pop_front();
    if (isProcessQueue) ++droppedFromBatch;
    if (droppedAdRecords++ % kDropReportEvery == 0)
      fl::log::warning("Ad event queue full (" + std::to_string(kMaxQueuedAdRecords) +
                       " records): dropped the oldest, " + std::to_string(droppedAdRecords) +
                       " so far.");
  }
  eventAdList.emplace_back(adType, adStatus, std::move(adEventParameter));
}

void LmGameAnalytics::startEventAdTask() {
  if (eventAdTaskTimer >= 0) LmTimer::ClearTimer(eventAdTaskTimer);
  eventAdTaskTimer = LmTimer::SetInterval(10, processEventAdQueue, -1);
}

void LmGameAnalytics::processEventAdQueue() {
  showLog("处理广告事件队列：#length=" + std::to_string(eventAdList.size()) +
          " #isProcessQueue=" + textForm(isProcessQueue));
  if (isProcessQueue || eventAdList.empty()) return;
  if (!LmUtils::instance) {
    // Without the kit component no request can start, and the flag would never come back.
    fl::log::error("Ad events kept: no kit component to send them");
    return;
  }
  isProcessQueue = true;
  droppedFromBatch = 0;
  size_t n = eventAdList.size();
  Json data = Json::object();
  getStaticParame(data);
  Json records = Json::array();
  for (size_t i = 0; i < n; ++i) records.push_back(eventAdList[i].toJsonData());
  data["ad_data"] = toWireJson(records);
  int generation = queueGeneration;
  connect(EVENT_AD_URL(), data, [n, generation](bool ok, std::string body) {
    if (generation != queueGeneration) return;
    // Records are only appended while a batch is out, or dropped from the front when the
    // queue is full: the first n less those dropped are what is left of the batch.
    if (ok && answerIsCodeZero(body)) {
      size_t left = std::min(n - std::min(n, droppedFromBatch), eventAdList.size());
      eventAdList.erase(eventAdList.begin(),
                        eventAdList.begin() + static_cast<std::ptrdiff_t>(left));
      showLog("上报广告事件队列成功!");
    } else {
      showLog("上报广告事件队列失败！");
    }
    isProcessQueue = false;
  });
}

void LmGameAnalytics::resetQueue() {
  ++queueGeneration;
  eventAdList.clear();
  isProcessQueue = false;
  droppedFromBatch = 0;
  droppedAdRecords = 0;
  eventAdTaskTimer = -1;
}

}  // namespace kit
