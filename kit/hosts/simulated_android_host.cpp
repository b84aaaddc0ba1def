/*
 * Parses the host options and runs a small message queue on its own clock. A showVideo call either
 * queues a result due after a delay or goes to a presenter, whose answer waits in a shared list.
 * advance(), driven each frame by the system that attach() installs, turns those answers into
 * messages and sends whatever has come due through the host bridge. No result is sent from inside
 * call(), so even a delay of 0 needs one advance().
 */
#include "kit/hosts/simulated_android_host.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fl {
namespace {

using Json = nlohmann::ordered_json;

// JSON output adds the quotes and escapes inner ones, so the recorded arguments stay unambiguous.
// It throws when the text is not valid UTF-8.
std::string quoted(const std::string& text) {
  return Json(text).dump();
}

// Holds the host weakly: the world does not keep it alive, and once the host is gone each step
// does nothing.
class HostClockSystem : public System {
 public:
  explicit HostClockSystem(std::weak_ptr<SimulatedAndroidHost> host) : host_(std::move(host)) {}
  void step(const FrameClock& clock) override {
    if (auto host = host_.lock()) host->advance(clock.unscaledDeltaTime);
  }

 private:
  std::weak_ptr<SimulatedAndroidHost> host_;
};

}  // namespace

std::optional<SimulatedAndroidHostOptions> parseSimulatedAndroidHostOptions(std::string_view text) {
  std::string problem = "is not a JSON object";
  Json all = parseJson<Json>(text, &problem);
  if (all.is_discarded() || !all.is_object()) {
    log::error("Host configuration " + problem);
    return std::nullopt;
  }
  SimulatedAndroidHostOptions out;
  auto section = all.find("android");
  if (section == all.end()) return out;
  const Json& a = *section;
  // Logs the key and returns nullopt, so one wrong type rejects the whole configuration through
  // `return bad(...)`.
  auto bad = [](const char* key) {
    log::error(std::string("Host configuration: android.") + key + " has the wrong type");
    return std::nullopt;
  };
  if (!a.is_object()) return bad("(section)");
  if (auto it = a.find("local_config"); it != a.end()) {
    // An object is turned back into JSON text, while a string passes through unchanged and may
    // therefore be broken JSON on purpose.
    if (it->is_object())
      out.localConfig = it->dump();
    else if (it->is_string())
      out.localConfig = it->get<std::string>();
    else
      return bad("local_config");
  }
  for (auto [key, field] : {std::pair{"message_node", &out.messageNode},
                            std::pair{"video_result_method", &out.videoResultMethod}}) {
    if (auto it = a.find(key); it != a.end()) {
      if (!it->is_string()) return bad(key);
      *field = it->get<std::string>();
    }
  }
  if (auto v = a.find("video"); v != a.end()) {
    if (!v->is_object()) return bad("video");
    if (auto it = v->find("code"); it != v->end()) {
      // Only whole JSON numbers pass; 1.0 is a floating-point value and is refused.
      if (!it->is_number_integer()) return bad("video.code");
      out.videoCode = it->get<int>();
    }
    if (auto it = v->find("msg"); it != v->end()) {
      if (!it->is_string()) return bad("video.msg");
      out.videoMessage = it->get<std::string>();
    }
    if (auto it = v->find("delay"); it != v->end()) {
      if (!it->is_number() || it->get<double>() < 0) return bad("video.delay");
      out.videoDelay = it->get<float>();
    }
    if (auto it = v->find("overlay"); it != v->end()) {
      if (!it->is_boolean()) return bad("video.overlay");
      out.videoOverlay = it->get<bool>();
    }
  }
  return out;
}

SimulatedAndroidHost::SimulatedAndroidHost(SimulatedAndroidHostOptions options)
    : options_(std::move(options)) {}

void SimulatedAndroidHost::record(std::string call) {
  // The line is logged first because the next statement moves the text away.
  log::info("[AndroidHost] " + call);
  calls_.push_back(std::move(call));
}

std::string SimulatedAndroidHost::call(std::string_view method,
                                       const std::vector<std::string>& args) {
  // Numbers are written as they are, texts quoted: eventLevel(3, "start").
  bool numberFirst = method == "eventLevel", numberSecond = method == "eventWithNameAndIntValue";
  std::string text = std::string(method) + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += ", ";
    bool isNumber = (i == 0 && numberFirst) || (i == 1 && numberSecond);
    text += isNumber ? args[i] : quoted(args[i]);
  }
  record(text + ")");
  if (method == "getLocalConfig") return options_.localConfig;
  if (method == "showVideo") showVideo();
  return {};
}

// The due time is absolute: at clock 10 a delay of 1 gives 11. The receiver and method are copied
// into the entry now.
void SimulatedAndroidHost::queueResult(int code, const std::string& message, float delay) {
  Json result;
  result["code"] = code;
  result["msg"] = message;
  pending_.push_back(
      {clock_ + delay, options_.messageNode, options_.videoResultMethod, result.dump()});
}

void SimulatedAndroidHost::showVideo() {
  if (!options_.presentVideo) {
    queueResult(options_.videoCode, options_.videoMessage, options_.videoDelay);
    return;
  }
  if (*videoUp_) {
    log::info("[AndroidHost] a video is already up; it answers for this showVideo too");
    return;
  }
  *videoUp_ = true;
  // The answer captures weak pointers to the shared state instead of `this`, so one that arrives
  // after the host is destroyed finds nothing to write to.
  std::weak_ptr<std::vector<bool>> answers = answers_;
  std::weak_ptr<bool> up = videoUp_;
  // Copies of the callback share this flag, so whichever copy answers first wins.
  auto answered = std::make_shared<bool>(false);
  // The video is marked as up before the presenter runs, because it may answer at once; marking it
  // afterwards would leave the flag stuck at true.
  options_.presentVideo([answers, up, answered](bool finished) {
    if (*answered) return;
    *answered = true;
    if (auto flag = up.lock()) *flag = false;
    if (auto queue = answers.lock()) queue->push_back(finished);
  });
}
void SimulatedAndroidHost::advance(float seconds) {
  // The clock moves first, so a delay equal to this step is already due in the scan below.
  clock_ += seconds;
  // Presented videos' answers go out now, in the order they came.
  std::vector<bool> answers = std::move(*answers_);
  // A moved-from vector has no guaranteed content; clearing it makes sure no answer is sent twice.
  answers_->clear();
  // These results are queued with delay 0 and before the scan for due messages, so they leave in
  // this same advance.
  for (bool finished : answers) {
    log::info(std::string("[AndroidHost] video ") +
              (finished ? "watched to the end" : "closed early"));
    if (finished)
      queueResult(options_.videoCode, options_.videoMessage, 0);
    else
      queueResult(kVideoClosedCode, kVideoClosedMessage, 0);
  }
  // Take the due messages out first: a receiver may call the host again while handling one.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= clock_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // A message queued by a receiver during this loop waits for the next advance, even with delay 0.
  for (const Pending& p : due) {
    log::info("[AndroidHost] send " + p.method + "(" + p.argument + ") to " + p.node);
    host_bridge::sendMessage(p.node, p.method, p.argument);
  }
}

void SimulatedAndroidHost::attach(const std::shared_ptr<SimulatedAndroidHost>& host, World& world) {
  world.addSystem(Stage::DelayedCalls, std::make_unique<HostClockSystem>(host));
}

}  // namespace fl
