/*
 * Runs a coroutine that awaits a web request inside a World, and checks when it resumes and that
 * an abandoned transfer is let go. The test steps the frames itself against a local server. The
 * coroutine notes each stage with its frame number in the component's trace, and the transport's
 * count of active transfers shows what is still running.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"
#include "tests/engine/net/local_server.h"

namespace fl {
namespace {

struct Fetcher : Component {
  FL_COMPONENT(Fetcher)
  std::vector<std::string> trace;
};

// The url is taken by value so the coroutine's frame owns it across the wait; `self` and `world`
// are references and must outlive the routine.
Routine fetch(Fetcher& self, std::string url, const World& world) {
  auto request = WebRequest::get(std::move(url));
  self.trace.push_back("sent@" + std::to_string(world.clock().frameCount));
  co_await untilDone(request);
  self.trace.push_back("done@" + std::to_string(world.clock().frameCount) + ":" + request->body());
}

class RequestsInAWorld : public ::testing::Test {
 protected:
  /// Steps frames, giving the network a moment between them, until `until` holds.
  template <class Pred>
  bool stepUntil(Pred until, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
      // Looking before stepping means a condition that already holds costs no frame.
      if (until()) return true;
      world.step(FrameClock::kFixedStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return until();
  }

  testing::LocalServer server;
  // The order of these members matters: the world must exist before the node is created, and it is
  // destroyed before the server.
  World world;
  Node* node = Node::create("Fetcher");
  Fetcher* fetcher = node->addComponent<Fetcher>();
};

TEST_F(RequestsInAWorld, RoutineResumesOnAFrameAfterTheAnswer) {
  EXPECT_EQ(world.system<WebRequestSystem>(), nullptr);
  fetcher->startRoutine(fetch(*fetcher, server.url("/hello"), world));
  ASSERT_NE(world.system<WebRequestSystem>(), nullptr);
  // The routine runs up to its first co_await inside startRoutine, so this entry is there before
  // any step.
  EXPECT_EQ(fetcher->trace, std::vector<std::string>{"sent@0"});
  ASSERT_TRUE(stepUntil([&] { return fetcher->trace.size() == 2; }));
  EXPECT_EQ(fetcher->trace[1].rfind("done@", 0), 0u);
  EXPECT_NE(fetcher->trace[1], "done@0:hello from the local server");
  EXPECT_NE(fetcher->trace[1].find(":hello from the local server"), std::string::npos)
      << fetcher->trace[1];
  EXPECT_EQ(world.system<WebRequestSystem>()->transport()->activeTransfers(), 0u);
}

TEST_F(RequestsInAWorld, StoppingTheRoutineReleasesATransferInFlight) {
  fetcher->startRoutine(fetch(*fetcher, server.url("/slow"), world));
  auto transport = world.system<WebRequestSystem>()->transport();
  // The zero timeout leaves the waiting to stepUntil, whose frames keep the transfer moving.
  ASSERT_TRUE(stepUntil([&] { return server.waitForSlowRequest(std::chrono::milliseconds(0)); }));
  EXPECT_EQ(transport->activeTransfers(), 1u);
  fetcher->stopAllRoutines();
  world.step(FrameClock::kFixedStep);
  EXPECT_EQ(transport->activeTransfers(), 0u);
  // Only the "sent" entry is there, as a stopped routine does not resume.
  EXPECT_EQ(fetcher->trace.size(), 1u);
}

TEST_F(RequestsInAWorld, DestroyingTheOwnerReleasesATransferInFlight) {
  fetcher->startRoutine(fetch(*fetcher, server.url("/slow"), world));
  auto transport = world.system<WebRequestSystem>()->transport();
  ASSERT_TRUE(stepUntil([&] { return server.waitForSlowRequest(std::chrono::milliseconds(0)); }));
  EXPECT_EQ(transport->activeTransfers(), 1u);
  EXPECT_EQ(fetcher->trace.size(), 1u);
  Node::destroy(node);
  world.step(FrameClock::kFixedStep);
  world.step(FrameClock::kFixedStep);
  EXPECT_EQ(transport->activeTransfers(), 0u);
}

}  // namespace
}  // namespace fl
