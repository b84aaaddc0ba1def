/*
 * Advances a world by whole frames and checks how much physics time passed, read from the speed a
 * falling box gained. The table varies frame length, frame count and time scale against the
 * expected number of fixed steps. A separate test installs physics after the nodes exist and lets
 * a crate fall onto the ground.
 */
#include "physics_fixture.h"

namespace fl::test {
namespace {

struct StepCase {
  const char* name;
  float frameTime;
  int frames;
  float timeScale;
  int expectedSteps;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class FixedSteps : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, FrameTimeIsSimulatedInSixtiethsOfASecond) {
  const StepCase& c = GetParam();
  Node* n = dynamicBox("N", {0, 0});
  world.setTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) world.step(c.frameTime);
  // Each step adds g / 60 to the falling speed.
  EXPECT_NEAR(body(n)->velocity().y, -9.81f * float(c.expectedSteps) / 60.0f, 1e-3f);
}

// Half speed turns 60 frames into half a second, so 30 steps. The one-second frame yields 15
// steps, a quarter of a second, and not 60.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(StepCase{"Sixtieths", 1 / 60.0f, 60, 1, 60},
                                           StepCase{"Thirtieths", 1 / 30.0f, 30, 1, 60},
                                           StepCase{"HundredTwentieths", 1 / 120.0f, 120, 1, 60},
                                           StepCase{"HalfSpeed", 1 / 60.0f, 60, 0.5f, 30},
                                           StepCase{"Paused", 1 / 60.0f, 60, 0, 0},
                                           StepCase{"LongFrameIsCapped", 1.0f, 1, 1, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Install, TakesInWhatIsAlreadyThereAndHappensOnce) {
  World w;
  Node* ground = Node::create("Ground");
  ground->addComponent<BoxCollider2D>()->setSize({10, 1});
  Node* crate = Node::create("Crate");
  crate->setPosition({0, 3});
  crate->addComponent<BoxCollider2D>();
  crate->addComponent<Body2D>();
  PhysicsWorld* pw = PhysicsWorld::install(w);
  EXPECT_EQ(PhysicsWorld::install(w), pw);
  EXPECT_EQ(PhysicsWorld::current(), pw);
  for (int i = 0; i < 120; ++i) w.step(FrameClock::kFixedStep);
  // The ground's top is at 0.5, and the resting crate's centre is another half unit above it.
  EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
  // The ground has no Body2D but is counted as a body too.
  EXPECT_EQ(pw->bodyCount(), 2u);
}

}  // namespace
}  // namespace fl::test
