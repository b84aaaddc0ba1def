// Kit HTTP requests: routines on the kit component, their callbacks, log lines and time-outs.
#include <gtest/gtest.h>

#include <thread>

#include "engine/net/web_transport.h"
#include "http_server.h"
#include "kit/core/lm_http_request.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

// Sends kit HTTP requests to a real server on the loopback address and checks what reaches the
// callbacks, the log and the count of open transfers. A test sends through LmUtils, which needs
// the kit component that the constructor starts, and then steps the world, because outcomes are
// delivered by stepping and not inside the send call. The recorder writes both kinds of outcome
// into one list, so a second or wrong callback shows up in the comparison.
class KitHttp : public KitTest {
 protected:
  // The base fixture selects the Editor platform, whose section is "test"; that section and a
  // dn_app_id are what validation asks for there.
  KitHttp() {
    writeConfig(R"({"other": {"dn_app_id": "x"}, "test": {}})");
    startKit();
  }
  // defaultOptions is static, so the short time-outs set by one test would carry over into the
  // next without this.
  ~KitHttp() override { LmHttpRequest::defaultOptions = {10, 20}; }
  // Each round sleeps 5 ms of real time because the server answers on its own thread; 1000 frames
  // therefore wait at least 5 seconds. The condition is read once more after the loop, so an
  // answer on the last frame still counts.
  template <class Pred>
  bool stepUntil(Pred done, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      world.step(fl::FrameClock::kFixedStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  size_t activeTransfers() {
    return world.system<fl::WebRequestSystem>()->transport()->activeTransfers();
  }
  // The callbacks hold this fixture, so they must not run after it is destroyed.
  HttpRequestCallBack recorder() {
    return {[this](std::string body) { outcomes.push_back("ok:" + body); },
            [this](std::string error) { outcomes.push_back("fail:" + error); }};
  }
  HttpServer server;
  std::vector<std::string> outcomes;
};

TEST_F(KitHttp, GetDeliversTheBodyToOnSuccess) {
  LmUtils::sendGetRequest(server.url("/ok"), recorder());
  EXPECT_TRUE(outcomes.empty()) << "returns at once";
  ASSERT_TRUE(stepUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<std::string>{"ok:fine"});
  EXPECT_TRUE(log.has("I:[LmCommon]:GetRequest #url=" + server.url("/ok")));
  EXPECT_TRUE(log.has("I:[LmCommon]:GetRequest success result:fine"));
}

TEST_F(KitHttp, GetWithoutCallbackStillLogsAndReleasesTheRequest) {
  LmUtils::sendGetRequest(server.url("/ok"), std::nullopt);
  ASSERT_TRUE(stepUntil([&] { return log.has("I:[LmCommon]:GetRequest success result:fine"); }));
  EXPECT_EQ(activeTransfers(), 0u);
}

TEST_F(KitHttp, PostSendsTheFormInOrderAsUrlEncodedText) {
  LmUtils::sendPostRequest(server.url("/echo"), {{"data", R"({"a":"中 文"})"}, {"b", "1&2"}},
                           recorder());
  ASSERT_TRUE(stepUntil([&] { return !outcomes.empty(); })) << ::testing::PrintToString(log.lines);
  // In the values a blank becomes "+" and "&" becomes %26, while the plain "&" separates the two
  // fields. 中 turns into its three UTF-8 bytes, %E4%B8%AD.
  EXPECT_EQ(outcomes, std::vector<std::string>{
                          "ok:application/x-www-form-urlencoded|data=%7B%22a%22%3A%22%E4%B8%AD+"
                          "%E6%96%87%22%7D&b=1%262"});
  EXPECT_FALSE(log.contains("PostRequest #url=")) << "a POST logs no start line";
}

TEST_F(KitHttp, ErrorStatusCallsOnFailWithTheErrorOnly) {
  LmUtils::sendPostRequest(server.url("/error"), {{"data", "{}"}}, recorder());
  ASSERT_TRUE(stepUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<std::string>{"fail:HTTP 500"});
  EXPECT_TRUE(log.has("I:[LmCommon]:PostRequest #url=" + server.url("/error") + " #erro:HTTP 500"));
  EXPECT_FALSE(log.contains("secret body")) << "the body of a failed request is not passed on";
}

TEST_F(KitHttp, HungServerEndsInOnFailAfterTheDefaultTimeout) {
  LmHttpRequest::defaultOptions = {1, 1};
  LmUtils::sendGetRequest(server.url("/hang"), recorder());
  // The server would answer "late" after about 10 seconds, which would be recorded as "ok:late"
  // and fail the prefix check below.
  ASSERT_TRUE(stepUntil([&] { return !outcomes.empty(); }, 2000));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].rfind("fail:", 0), 0u) << outcomes[0];
  EXPECT_EQ(activeTransfers(), 0u);
}

TEST_F(KitHttp, KitNodeDestroyedMidRequestCallsNothing) {
  LmUtils::sendGetRequest(server.url("/hang"), recorder());
  EXPECT_EQ(activeTransfers(), 1u);
  fl::Node::destroy(LmUtils::instance->node());
  world.step(fl::FrameClock::kFixedStep);
  EXPECT_EQ(activeTransfers(), 0u);
  // Further frames give a late callback the chance to show itself before the list is checked.
  for (int i = 0; i < 5; ++i) world.step(fl::FrameClock::kFixedStep);
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(KitHttp, RequestWithoutKitComponentIsDropped) {
  LmUtils::resetKit();
  LmUtils::sendPostRequest(server.url("/echo"), {}, recorder());
  EXPECT_TRUE(log.has("E:Kit request dropped, no kit component: POST " + server.url("/echo")));
  // A null system means that neither the earlier kit start nor the dropped request created one in
  // this world.
  EXPECT_EQ(world.system<fl::WebRequestSystem>(), nullptr) << "nothing was sent";
}

}  // namespace
}  // namespace kit::test
