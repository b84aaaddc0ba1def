/*
 * Answers WeChat platform calls from configured options and simulates the life of a rewarded
 * video. The options, call record, event queue and clock sit in one shared State used by the
 * platform and its ads. Delayed answers go into that queue, and advance(), called each frame by
 * the attached system, runs the due ones in order of time. Ads hold the State weakly, and load and
 * close events hold their ad weakly, so dropping either makes late events harmless. With a call
 * delay of 0, initSdk and login answer inside the call itself.
 */
#include "kit/hosts/simulated_wechat_platform.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace fl {

using Json = nlohmann::ordered_json;

// Kept behind a shared pointer so that ads and presenter answers can hold it weakly and notice
// when the platform is gone.
struct SimulatedWeChatPlatform::State {
  struct Pending {
    float due;
    std::string what;
    std::function<void()> deliver;
  };
  SimulatedWeChatOptions options;
  std::vector<std::string> calls;
  std::vector<Pending> pending;
  float clock = 0;
  // Counts the shows that have drawn an outcome from options.shows; nextShow uses it as an index.
  size_t showsDone = 0;

  void record(std::string call) {
    log::info("[WeChat] " + call);
    calls.push_back(std::move(call));
  }
  // Only queues: `deliver` runs from advance(), which logs `what` just before it.
  void later(float delay, std::string what, std::function<void()> deliver) {
    pending.push_back({clock + delay, std::move(what), std::move(deliver)});
  }
  // Takes the configured outcomes in turn and repeats the last one. A list of closed, ended gives
  // closed, ended, ended and so on; an empty list makes every show end normally.
  SimulatedVideoOutcome nextShow() {
    const auto& shows = options.shows;
    if (shows.empty()) return SimulatedVideoOutcome::Ended;
    return shows[std::min(showsDone++, shows.size() - 1)];
  }
};

namespace {

std::string jsonText(const std::string& text) {
  return Json(text).dump();
}

class PlatformClockSystem : public System {
 public:
  explicit PlatformClockSystem(std::weak_ptr<SimulatedWeChatPlatform> platform)
      : platform_(std::move(platform)) {}
  void step(const FrameClock& clock) override {
    if (auto platform = platform_.lock()) platform->advance(clock.unscaledDeltaTime);
  }

 private:
  std::weak_ptr<SimulatedWeChatPlatform> platform_;
};

// Moves through Idle, Loading, Loaded and Showing, then back to Idle. It must be owned by a shared
// pointer: the queued events reach it through weak_from_this(), which is empty otherwise, and its
// loads and closes would be lost.
class SimulatedRewardedVideoAd final
    : public WeChatRewardedVideoAd,
      public std::enable_shared_from_this<SimulatedRewardedVideoAd> {
 public:
  explicit SimulatedRewardedVideoAd(std::weak_ptr<SimulatedWeChatPlatform::State> state)
      : state_(std::move(state)) {}

  // One handler is kept per event, so a second registration replaces the first. The same holds for
  // onClose and onLoad.
  void onError(std::function<void(int, std::string)> handler) override {
    if (auto s = state_.lock()) s->record("rewardedVideoAd.onError()");
    errorHandler_ = std::move(handler);
  }
  void onClose(std::function<void(bool)> handler) override {
    if (auto s = state_.lock()) s->record("rewardedVideoAd.onClose()");
    closeHandler_ = std::move(handler);
  }
  void onLoad(std::function<void()> handler) override {
    if (auto s = state_.lock()) s->record("rewardedVideoAd.onLoad()");
    loadHandler_ = std::move(handler);
  }
  // The call is recorded each time, but startLoad ignores it unless the ad is idle.
  void load() override {
    if (auto s = state_.lock()) s->record("rewardedVideoAd.load()");
    startLoad();
  }
  void show(std::function<void()> success, std::function<void(int, std::string)> fail) override {
    auto s = state_.lock();
    // With the platform gone, neither success nor fail is called.
    if (!s) return;
    s->record("rewardedVideoAd.show()");
    // The outcome is drawn before the phase is checked, so a show that comes too early also uses
    // up an entry of the list.
    SimulatedVideoOutcome outcome = s->nextShow();
    // Failing leaves the phase as it was: a loaded video stays loaded and can be shown again, and
    // a running load goes on.
    if (phase_ != Phase::Loaded || outcome == SimulatedVideoOutcome::Fail) {
      int code = s->options.showErrorCode;
      std::string msg = s->options.showErrorMsg;
      // The failure is queued with delay 0, so the caller hears of it on a later advance and not
      // inside show().
      s->later(0, "show fail(" + std::to_string(code) + ", " + jsonText(msg) + ")",
               [fail, code, msg] {
                 if (fail) fail(code, msg);
               });
      return;
    }
    // Set at once and not on delivery, so a second show() before the close fails and load() starts
    // nothing.
    phase_ = Phase::Showing;
    bool ended = outcome == SimulatedVideoOutcome::Ended;
    auto self = weak_from_this();
    // Queued ahead of the close. When both fall due at the same time, as with a watch delay of 0,
    // the stable sort in advance() keeps success first.
    s->later(0, "show success", [success] {
      if (success) success();
    });
    // With a presenter, the viewer decides between ended and closed, and the watch delay is
    // unused; of the configured outcomes only a failure still counts.
    if (s->options.presentVideo) {
      present(*s);
      return;
    }
    s->later(s->options.watchDelay, std::string("close(") + (ended ? "true" : "false") + ")",
             [self, ended] {
               if (auto ad = self.lock()) ad->closed(ended);
             });
  }

  /// Hands the showing video to the presenter; its answer closes the ad on the next advance.
  void present(SimulatedWeChatPlatform::State& s) {
    // The answer may come after the platform or the ad is gone, so both are captured weakly and
    // checked when it arrives.
    std::weak_ptr<SimulatedWeChatPlatform::State> state = state_;
    auto self = weak_from_this();
    // Shared by all copies of the callback, so only the first answer closes the ad.
    auto answered = std::make_shared<bool>(false);
    s.options.presentVideo([state, self, answered](bool finished) {
      if (*answered) return;
      *answered = true;
      auto s = state.lock();
      if (!s) return;
      // Going through the queue keeps the order right even when the presenter answers at once: the
      // success event was queued earlier and is delivered first.
      s->later(0, std::string("close(") + (finished ? "true" : "false") + ")", [self, finished] {
        if (auto ad = self.lock()) ad->closed(finished);
      });
    });
  }

  /// The object loads itself once made.
  void startLoad() {
    auto s = state_.lock();
    // Only an idle ad starts a load; this also stops a second load event from being queued while
    // one is pending.
    if (!s || phase_ == Phase::Loading || phase_ == Phase::Loaded || phase_ == Phase::Showing)
      return;
    phase_ = Phase::Loading;
    auto self = weak_from_this();
    bool fails = s->options.loadFails;
    s->later(s->options.loadDelay, fails ? "error" : "load", [self, fails] {
      if (auto ad = self.lock()) ad->loaded(!fails);
    });
  }

 private:
  enum class Phase { Idle, Loading, Loaded, Showing };

  // Runs from the event queue when a load finishes. Without the platform's state it does nothing.
  void loaded(bool ok) {
    auto s = state_.lock();
    if (!s) return;
    if (ok) {
      // The phase changes before the handler runs, so a handler may call show() straight away and
      // find the video loaded.
      phase_ = Phase::Loaded;
      if (loadHandler_) loadHandler_();
    } else {
      // Back to Idle first, so an error handler can call load() to try again; nothing retries by
      // itself.
      phase_ = Phase::Idle;
      if (errorHandler_) errorHandler_(s->options.loadErrorCode, s->options.loadErrorMsg);
    }
  }
  void closed(bool ended) {
    // Idle is set before the handler, which may call load() itself; the startLoad below then finds
    // the ad loading and does nothing. A show() from the handler fails, since no video is loaded
    // yet.
    phase_ = Phase::Idle;
    if (closeHandler_) closeHandler_(ended);
    startLoad();  // the platform fetches the next video after a close
  }

  std::weak_ptr<SimulatedWeChatPlatform::State> state_;
  Phase phase_ = Phase::Idle;
  std::function<void(int, std::string)> errorHandler_;
  std::function<void(bool)> closeHandler_;
  std::function<void()> loadHandler_;
};

// Reads one member of `object` into `out` when present; false when it has the wrong type.
template <typename T>
bool readMember(const Json& object, const char* key, T& out) {
  // A missing key is not an error: `out` keeps the default it came with. On a wrong type `out` is
  // left unchanged too.
  auto it = object.find(key);
  if (it == object.end()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, int>) {
    if (!it->is_number_integer()) return false;
  } else {
    // The remaining numeric members are durations, for which negative values are refused; the
    // whole-number branch above accepts negatives, as error codes may need them.
    if (!it->is_number() || it->template get<double>() < 0) return false;
  }
  out = it->template get<T>();
  return true;
}

std::optional<SimulatedVideoOutcome> outcomeNamed(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s == "ended") return SimulatedVideoOutcome::Ended;
  if (s == "closed") return SimulatedVideoOutcome::Closed;
  if (s == "fail") return SimulatedVideoOutcome::Fail;
  return std::nullopt;
}

}  // namespace

std::string wechatLanguageOf(std::string_view systemLanguage) {
  // Cuts an encoding suffix: "zh_TW.UTF-8" becomes "zh_TW". Without a dot the whole text is kept.
  std::string code(systemLanguage.substr(0, systemLanguage.find('.')));
  std::string language = application::languagePart(code);
  if (language.empty() || language == "unknown") return "zh_CN";
  if (language != "zh") return language;
  // Skips "zh" and its separator, so "zh-Hant-HK" leaves "Hant-HK". The length test keeps
  // substr(3) from throwing on a bare "zh".
  std::string rest = code.size() > 2 ? code.substr(3) : "";
  // The character goes through unsigned char because std::toupper is undefined for negative
  // values.
  std::transform(rest.begin(), rest.end(), rest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Hong Kong is tested before the script name, so "zh-Hant-HK" gives zh_HK and not zh_TW. Macau
  // falls under zh_TW, and anything else, such as "zh_CN" or a bare "zh", gives zh_CN.
  if (rest.find("HK") != std::string::npos) return "zh_HK";
  if (rest.find("HANT") != std::string::npos || rest.find("TW") != std::string::npos ||
      rest.find("MO") != std::string::npos)
    return "zh_TW";
  return "zh_CN";
}

std::optional<SimulatedWeChatOptions> parseSimulatedWeChatOptions(std::string_view text,
                                                                  SimulatedWeChatOptions defaults) {
  std::string problem = "is not a JSON object";
  Json all = parseJson<Json>(text, &problem);
  if (all.is_discarded() || !all.is_object()) {
    log::error("Host configuration " + problem);
    return std::nullopt;
  }
  // Reading starts from the caller's defaults, so keys the text lacks keep them, and a text
  // without a "wechat" section returns them unchanged.
  SimulatedWeChatOptions out = std::move(defaults);
  auto section = all.find("wechat");
  if (section == all.end()) return out;
  auto bad = [](const std::string& key) {
    log::error("Host configuration: wechat." + key + " has the wrong type or value");
    return std::nullopt;
  };
  const Json& w = *section;
  if (!w.is_object()) return bad("(section)");
  if (!readMember(w, "sdk_code", out.sdkCode)) return bad("sdk_code");
  if (!readMember(w, "delay", out.callDelay)) return bad("delay");
  if (auto it = w.find("system_info"); it != w.end()) {
    if (!it->is_object()) return bad("system_info");
    WeChatSystemInfo& i = out.systemInfo;
    // Pairs each key with a pointer to its field, so one loop reads them all and an error names
    // the exact key.
    for (auto [key, field] : {std::pair{"model", &i.model}, std::pair{"brand", &i.brand},
                              std::pair{"language", &i.language},
                              std::pair{"platform", &i.platform}, std::pair{"system", &i.system}})
      if (!readMember(*it, key, *field)) return bad(std::string("system_info.") + key);
    for (auto [key, field] :
         {std::pair{"screen_height", &i.screenHeight}, std::pair{"screen_width", &i.screenWidth},
          std::pair{"benchmark_level", &i.benchmarkLevel}})
      if (!readMember(*it, key, *field)) return bad(std::string("system_info.") + key);
  }
  if (auto it = w.find("login"); it != w.end()) {
    // A login either succeeds with a code or fails with an error; giving both is refused as
    // ambiguous.
    if (!it->is_object() || (it->contains("code") && it->contains("error")))
      return bad("login (one of \"code\" or \"error\")");
    if (!readMember(*it, "code", out.loginCode)) return bad("login.code");
    if (it->contains("error")) {
      if (!readMember(*it, "error", out.loginError)) return bad("login.error");
      out.loginFails = true;
    }
  }
  if (auto v = w.find("video"); v != w.end()) {
    if (!v->is_object()) return bad("video");
    if (auto it = v->find("load"); it != v->end()) {
      // A value that is not a string simply compares unequal to both words and is refused as well.
      if (*it != "ok" && *it != "error") return bad("video.load (\"ok\" or \"error\")");
      out.loadFails = *it == "error";
    }
    if (!readMember(*v, "load_delay", out.loadDelay)) return bad("video.load_delay");
    if (!readMember(*v, "error_code", out.loadErrorCode)) return bad("video.error_code");
    if (!readMember(*v, "error_msg", out.loadErrorMsg)) return bad("video.error_msg");
    if (!readMember(*v, "show_error_code", out.showErrorCode)) return bad("video.show_error_code");
    if (!readMember(*v, "show_error_msg", out.showErrorMsg)) return bad("video.show_error_msg");
    if (!readMember(*v, "delay", out.watchDelay)) return bad("video.delay");
    if (auto it = v->find("overlay"); it != v->end()) {
      if (!it->is_boolean()) return bad("video.overlay");
      out.videoOverlay = it->get<bool>();
    }
    if (auto it = v->find("show"); it != v->end()) {
      // A configured list replaces the default outcomes instead of adding to them.
      out.shows.clear();
      // A single value counts as a list of one, so "closed" and ["closed"] mean the same.
      const Json list = it->is_array() ? *it : Json::array({*it});
      // An empty array is refused here, since nextShow would read an empty list as "always ended".
      if (list.empty()) return bad("video.show");
      for (const Json& one : list) {
        auto outcome = outcomeNamed(one);
        if (!outcome) return bad("video.show (\"ended\", \"closed\" or \"fail\")");
        out.shows.push_back(*outcome);
      }
    }
  }
  return out;
}

SimulatedWeChatPlatform::SimulatedWeChatPlatform(SimulatedWeChatOptions options)
    : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
}

SimulatedWeChatPlatform::~SimulatedWeChatPlatform() = default;

void SimulatedWeChatPlatform::initSdk(std::function<void(int)> done) {
  state_->record("initSdk()");
  int code = state_->options.sdkCode;
  // Without a delay the callback runs before initSdk returns, so callers must have their own state
  // ready before the call.
  if (state_->options.callDelay <= 0) {
    if (done) done(code);
    return;
  }
  state_->later(state_->options.callDelay, "initSdk done(" + std::to_string(code) + ")",
                [done, code] {
                  if (done) done(code);
                });
}

WeChatSystemInfo SimulatedWeChatPlatform::getSystemInfoSync() {
  state_->record("getSystemInfoSync()");
  return state_->options.systemInfo;
}

void SimulatedWeChatPlatform::login(std::function<void(std::string)> success,
                                    std::function<void(std::string)> fail) {
  state_->record("login()");
  const SimulatedWeChatOptions& o = state_->options;
  // The answer and its log text are built once, so the immediate and the delayed path behave
  // alike. The closures copy the code or message and do not refer back to the options.
  std::function<void()> answer;
  std::string what;
  if (o.loginFails) {
    what = "login fail(" + jsonText(o.loginError) + ")";
    answer = [fail, msg = o.loginError] {
      if (fail) fail(msg);
    };
  } else {
    what = "login success(" + jsonText(o.loginCode) + ")";
    answer = [success, code = o.loginCode] {
      if (success) success(code);
    };
  }
  if (o.callDelay <= 0) {
    // The immediate path skips the queue, so it writes the line that advance() would otherwise
    // have logged.
    log::info("[WeChat] " + what);
    answer();
    return;
  }
  state_->later(o.callDelay, std::move(what), std::move(answer));
}

void SimulatedWeChatPlatform::vibrateShort() {
  state_->record("vibrateShort()");
}

void SimulatedWeChatPlatform::vibrateLong() {
  state_->record("vibrateLong()");
}

std::shared_ptr<WeChatRewardedVideoAd> SimulatedWeChatPlatform::createRewardedVideoAd(
    const std::string& adUnitId) {
  state_->record("createRewardedVideoAd(" + jsonText(adUnitId) + ")");
  auto ad = std::make_shared<SimulatedRewardedVideoAd>(state_);
  // Loading starts here and not in the constructor, where weak_from_this() is still empty. The
  // load event goes through the queue, so handlers registered right after this returns still
  // receive it, even with a load delay of 0.
  ad->startLoad();
  return ad;
}

const std::vector<std::string>& SimulatedWeChatPlatform::calls() const {
  return state_->calls;
}

void SimulatedWeChatPlatform::clearCalls() {
  state_->calls.clear();
}

size_t SimulatedWeChatPlatform::pendingEvents() const {
  return state_->pending.size();
}

void SimulatedWeChatPlatform::advance(float seconds) {
  auto state = state_;  // a delivery may drop the platform
  state->clock += seconds;
  // Take the due deliveries out first: a handler may call the platform again.
  std::vector<State::Pending> due;
  for (auto it = state->pending.begin(); it != state->pending.end();) {
    if (it->due <= state->clock) {
      due.push_back(std::move(*it));
      it = state->pending.erase(it);
    } else {
      ++it;
    }
  }
  // Orders the events by due time and keeps queue order for equal times. If delays of 1 and 0.5
  // were queued together and a single step of 2 seconds covers both, the 0.5 one is delivered
  // first.
  std::stable_sort(due.begin(), due.end(),
                   [](const State::Pending& a, const State::Pending& b) { return a.due < b.due; });
  // Events queued by a handler in this loop wait for the next advance, even with delay 0, so
  // handlers that keep calling the platform cannot make this loop endless.
  for (State::Pending& p : due) {
    log::info("[WeChat] " + p.what);
    p.deliver();
  }
}

// The world's system holds the platform weakly, so the caller must keep the shared pointer for as
// long as events should arrive.
void SimulatedWeChatPlatform::attach(const std::shared_ptr<SimulatedWeChatPlatform>& platform,
                                     World& world) {
  world.addSystem(Stage::DelayedCalls, std::make_unique<PlatformClockSystem>(platform));
}

}  // namespace fl
