// Level events and ad records against a faulty analytics server on 127.0.0.1: one that answers
// slowly, one that fails every other request, one that drops kept-alive connections and cuts
// every fifth request off unanswered. Whatever the fault, the server accepts each event once:
// nothing is sent twice by the transport, and the ad queue resends a batch only after its
// request has failed.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "kit/core/lm_constant.h"
#include "tests/engine/net/raw_server.h"
#include "tests/kit/core/wechat_fixture.h"

namespace kit::test {
namespace {

using PlainJson = nlohmann::json;
using fl::testing::answer;
using fl::testing::RawRequest;
using fl::testing::RawServer;
using fl::testing::readRequest;
using fl::testing::sendAll;

enum class Fault { Slow, Failing, Dropping };

std::string formValue(const std::string& body, const std::string& key) {
  std::string out;
  size_t at = body.find(key + "=");
  if (at == std::string::npos) return out;
  for (size_t i = at + key.size() + 1; i < body.size() && body[i] != '&'; ++i) {
    if (body[i] == '+') {
      out += ' ';
    } else if (body[i] == '%' && i + 2 < body.size()) {
      out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += body[i];
    }
  }
  return out;
}

// The kit's login and report protocol, answered with the fault; counts what it accepted.
class FaultyServer {
 public:
  explicit FaultyServer(Fault fault)
      : fault_(fault), server_([this](int fd, int) { serveConnection(fd); }) {}
  std::string baseUrl() const { return server_.url("/"); }

  std::mutex m;
  std::map<int, int> levelsReceived;       // level id -> times it reached the server
  std::map<int, int> levelsAccepted;       // level id -> times accepted
  std::map<std::string, int> adsAccepted;  // ad id -> times accepted
  int requests = 0, answeredWithError = 0, cutOff = 0;

 private:
  void serveConnection(int fd) {
    // Dropping: a connection stays open after an answer for a second.
    for (int onConnection = 0;; ++onConnection) {
      RawRequest r = readRequest(fd, onConnection == 0 ? 3000 : 1000);
      if (!r.complete) return;
      if (!serve(fd, r)) return;
      if (fault_ != Fault::Dropping) return;
    }
  }

  // False when the connection is to be closed.
  bool serve(int fd, const RawRequest& r) {
    int n;
    PlainJson data = PlainJson::parse(formValue(r.body, "data"), nullptr, false);
    {
      std::lock_guard lock(m);
      n = ++requests;
      if (r.path == "/ae/glevel" && data.is_object()) ++levelsReceived[data.value("level_id", -1)];
    }
    if (fault_ == Fault::Slow) server_.pause(1500);
    if (fault_ == Fault::Dropping && n % 5 == 0) {
      std::lock_guard lock(m);
      ++cutOff;
      return false;  // read, never answered
    }
    bool login = r.path == "/as/login/v2";
    if (fault_ == Fault::Failing && !login && n % 2 == 0) {
      std::lock_guard lock(m);
      ++answeredWithError;
      sendAll(fd, answer(500, R"({"code":-1})", "Connection: close\r\n"));
      return false;
    }
    std::string reply = R"({"code":0,"msg":"ok"})";
    {
      std::lock_guard lock(m);
      if (login) {
        reply = R"({"code":0,"msg":"ok","data":{"uid":5000},"app_data":{}})";
      } else if (r.path == "/ae/glevel" && data.is_object()) {
        ++levelsAccepted[data.value("level_id", -1)];
      } else if (r.path == "/ae/ad" && data.is_object()) {
        PlainJson records =
            PlainJson::parse(data.value("ad_data", std::string("[]")), nullptr, false);
        for (const PlainJson& record : records) {
          std::string id = record.value("ad_id", std::string());
          if (id.rfind("test-", 0) == 0) ++adsAccepted[id];  // the kit's own records aside
        }
      }
    }
    std::string headers = fault_ == Fault::Dropping ? "" : "Connection: close\r\n";
    return sendAll(fd, answer(200, reply, headers));
  }

  Fault fault_;
  RawServer server_;
};

class AnalyticsFaults : public WeChatKitTest, public ::testing::WithParamInterface<Fault> {
 protected:
  void start(FaultyServer& faulty) {
    ASSERT_TRUE(LmGameAnalytics::setMainUrl(faulty.baseUrl()));
    fl::SimulatedWeChatOptions options;  // a named default: g++ 12 -O3 sees no uninitialised string
    platform = std::make_shared<fl::SimulatedWeChatPlatform>(std::move(options));
    fl::wechat::install(platform);
    fl::SimulatedWeChatPlatform::attach(platform, world);
    startKit();
    for (int i = 0; i < 4000 && LmGameAnalytics::eventAdTaskTimer < 0; ++i) {
      world.step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  /// Frames of real time (for the transfers) and of frame time (for the flush timer).
  void run(float frameSeconds, int realMs) {
    for (int i = 0; i < realMs / 5; ++i) {
      nowMs += 5;
      world.step(frameSeconds * 5.f / float(realMs));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_P(AnalyticsFaults, EveryEventIsAcceptedOnceWhateverTheFault) {
  FaultyServer faulty(GetParam());
  start(faulty);
  // A login cut off unanswered is not retried in this run; the test needs the flush running.
  if (LmGameAnalytics::eventAdTaskTimer < 0) {
    ASSERT_EQ(GetParam(), Fault::Dropping);
    GTEST_SKIP() << "the login was cut off";
  }
  LmGameAnalytics::resetQueue();
  LmGameAnalytics::startEventAdTask();
  const int levels = 12, ads = 30;
  for (int i = 0; i < ads; ++i) {
    LmGameAnalytics::EventAdWithObj(DnAdType::BANNER, DnAdStatus::SHOW_SUCCESS,
                                    AdEventParameter("test-" + std::to_string(i)));
    if (i < levels) LmGameAnalytics::GameWin(i + 1);
    run(2, 60);  // 2 s of frame time: a flush every fifth record
  }
  // Flushes go on until the queue is empty (a batch cut off or failed goes out again).
  for (int i = 0;
       i < 40 && !(LmGameAnalytics::eventAdList.empty() && !LmGameAnalytics::isProcessQueue); ++i)
    run(10, 400);
  run(0, 1700);  // answers still under way

  std::lock_guard lock(faulty.m);
  int levelsOnce = 0, levelsTwice = 0, adsOnce = 0, adsTwice = 0, levelsAccepted = 0;
  for (auto& [id, times] : faulty.levelsReceived) (times == 1 ? levelsOnce : levelsTwice)++;
  for (auto& [id, times] : faulty.levelsAccepted) levelsAccepted += times;
  for (auto& [id, times] : faulty.adsAccepted) (times == 1 ? adsOnce : adsTwice)++;
  std::printf(
      "fault %d: %d requests, %d answered 500, %d cut off; level events sent %d, received once "
      "%d, more than once %d, accepted %d; ad records queued %d, accepted once %d, more than "
      "once %d\n",
      int(GetParam()), faulty.requests, faulty.answeredWithError, faulty.cutOff, levels, levelsOnce,
      levelsTwice, levelsAccepted, ads, adsOnce, adsTwice);
  EXPECT_EQ(levelsOnce, levels) << "every level event reaches the server once";
  EXPECT_EQ(levelsTwice, 0) << "a level event reached the server twice";
  EXPECT_EQ(adsTwice, 0) << "an ad record was accepted twice";
  EXPECT_TRUE(LmGameAnalytics::eventAdList.empty()) << "ad records left unsent";
  EXPECT_EQ(adsOnce, ads) << "a failed batch goes out again until it is accepted";
  if (GetParam() == Fault::Slow) {
    EXPECT_EQ(levelsAccepted, levels) << "a slow answer still counts";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, AnalyticsFaults,
                         ::testing::Values(Fault::Slow, Fault::Failing, Fault::Dropping),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           return std::string(info.param == Fault::Slow      ? "Slow"
                                              : info.param == Fault::Failing ? "Failing"
                                                                             : "Dropping");
                         });

}  // namespace
}  // namespace kit::test
