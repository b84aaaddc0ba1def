// Cars, bees and monsters moving in a running game, on small level objects made here: each
// table entry's target, the turns of the bees, and every movement ending with the level object.
#include "engine/tween/tween_system.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

// Drives movement through the real game control without starting a shipped level. A test boots the
// game, level() builds a bare level object and hands it to the in-game screen, and PlayLevStartAni
// or PlayMonestAni then starts whatever movement the design number calls for. Time advances only
// through seconds(), so positions are read at known moments just before or after a leg ends. A
// test that runs several levels destroys each one and steps a frame before it builds the next.
class LevelMotion : public DrawPath {
 public:
  /// A level object with design number `design` and the named nodes under "zhangAis", each at
  /// its local position; it becomes the in-game screen's level.
  fl::Node* level(int design, std::vector<std::pair<const char*, fl::Vec3>> nodes) {
    fl::Node* lev = fl::Node::create("LevelMade");
    // The design number is carried as the name of the child under "originLev", so a test picks a
    // level's movements by this string alone.
    fl::Node::create(std::to_string(design), fl::Node::create("originLev", lev));
    fl::Node* zhangAis = fl::Node::create("zhangAis", lev);
    // The parents stay at the origin, so a node's local position is also its world position, and
    // tests may compare either with a target.
    for (auto& [name, pos] : nodes) fl::Node::create(name, zhangAis)->setLocalPosition(pos);
    gameUI()->levObj = lev;
    return lev;
  }
  fl::Node* at(const std::string& path) { return gameUI()->levObj->find("zhangAis/" + path); }
  // Sixty frames make a second. Rounding matters because a product such as 15.9 * 60 may fall just
  // under 954 as a float, and truncation would then lose a frame.
  void seconds(float s) { step(int(std::lround(s * 60))); }
};

void expectNear(fl::Vec3 got, fl::Vec3 want, const std::string& what, float within = 0.02f) {
  EXPECT_NEAR(got.x, want.x, within) << what;
  EXPECT_NEAR(got.y, want.y, within) << what;
  EXPECT_NEAR(got.z, want.z, within) << what;
}

TEST_F(LevelMotion, EveryCarDrivesToItsTargetAndStartsOverForever) {
  boot();
  struct Case {
    int design;
    const char* node;
    fl::Vec3 start, target;
    float seconds;
  };
  for (Case c :
       {Case{26, "car", {1, -6, 0}, {1, 4, 0}, 12}, Case{29, "car", {2, 5, 0}, {2, -81.6f, 0}, 14},
        Case{36, "car", {-1, 6, 0}, {-1, -30, 0}, 12}, Case{40, "car", {4, 2, 0}, {-33, 2, 0}, 11},
        Case{44, "car", {-4, 1, 0}, {23.5f, 1, 0}, 12},
        Case{44, "car2", {3, -2, 0}, {-23.1f, -2, 0}, 12}}) {
    std::string what = std::to_string(c.design) + " " + c.node;
    // Both cars exist in each made level, though only design 44 moves "car2". In the others it
    // serves as the control that has to stay at its start.
    fl::Node* lev = level(c.design, {{"car", c.start}, {"car2", c.start}});
    control->PlayLevStartAni();
    seconds(c.seconds - 0.05f);
    fl::Vec3 nearEnd = at(c.node)->position();
    // The check falls three frames before the end, so the car is still short of its target. The
    // longest run, level 29, covers 86.6 units in 14 s; at an even pace that leaves about 0.31,
    // inside the limit of 0.35.
    EXPECT_LT(std::hypot(nearEnd.x - c.target.x, nearEnd.y - c.target.y), 0.05f * 3 + 0.2f)
        << what << ": at the target when the run ends";
    seconds(0.1f);
    fl::Vec3 again = at(c.node)->position();
    // Now 0.05 s into the second run, the car must be within a tenth of the route from its start.
    // A car that stopped at its target, or drove back from it, would be nearly the whole route
    // away.
    EXPECT_LT(std::hypot(again.x - c.start.x, again.y - c.start.y),
              std::hypot(c.target.x - c.start.x, c.target.y - c.start.y) * 0.1f)
        << what << ": the next run starts over";
    if (c.design != 44) expectNear(at("car2")->position(), c.start, what + ": car2 stays");
    fl::Node::destroy(lev);
    step();
  }
}

TEST_F(LevelMotion, TheBeeOfLevelSixtyTurnsAtTheBottomAndAgainSixteenSecondsLater) {
  boot();
  level(60, {{"miFeng", {1, 0, 0}}});
  fl::Node* bee = at("miFeng");
  // The starting angle of 90 differs from both angles checked later, so reading 0 after the first
  // leg proves that the bee was turned.
  bee->setLocalEulerAngles({0, 0, 90});
  control->PlayLevStartAni();
  seconds(4);
  // Halfway through the 8 s leg, in-sine has covered 1 - cos(45°), about 0.29 of the way, so y is
  // near -2.5. An even pace would already have reached -4.35.
  EXPECT_GT(bee->localPosition().y, -8.69f / 2) << "in-sine starts slowly";
  seconds(4.05f);
  EXPECT_NEAR(bee->localPosition().y, -8.69f, 0.1);
  EXPECT_NEAR(bee->localEulerAngles().z, 0, 0.01);
  seconds(15.9f);
  EXPECT_NEAR(bee->localEulerAngles().z, 0, 0.01);
  EXPECT_NEAR(bee->localPosition().y, 12.82f, 0.2) << "step two ends with the turn";
  seconds(0.2f);
  EXPECT_NEAR(fl::normalizeDegrees(bee->localEulerAngles().z), 180, 0.01);
  seconds(8);
  EXPECT_NEAR(bee->localPosition().y, 0, 0.3) << "home again";
  EXPECT_NEAR(bee->localPosition().x, 1, 1e-5);
}

TEST_F(LevelMotion, TheBeesOfLevelSeventyFlyTheirTwoLegsAndHome) {
  boot();
  struct Case {
    const char* node;
    fl::Vec3 home, a, b;
    float first, second;
  };
  // Angles are the headings set for the two legs: "first" is read just after A is reached,
  // "second" after the bee is back home.
  const Case cases[] = {
      {"miFeng1", {0, 3, 0}, {-2.1f, 1, 0}, {-10.8f, 9.7f, 0}, 45, -135},
      {"miFeng2", {1, 3, 0}, {2.4f, 1.1f, 1}, {11.2f, 9.9f, 0}, -45, 135},
      {"miFeng3", {2, 3, 0}, {0.1f, -4.2f, 0}, {0.1f, -12.1f, 0}, 180, 0},
  };
  level(70, {{"miFeng1", cases[0].home}, {"miFeng2", cases[1].home}, {"miFeng3", cases[2].home}});
  control->PlayLevStartAni();
  seconds(12.05f);
  for (const Case& c : cases) {
    expectNear(at(c.node)->localPosition(), c.a, std::string(c.node) + " at A");
    // Both sides are normalized because one heading can be written in two ways, such as -135 and
    // 225.
    EXPECT_NEAR(fl::normalizeDegrees(at(c.node)->localEulerAngles().z),
                fl::normalizeDegrees(c.first), 0.01)
        << c.node;
  }
  seconds(11.9f);
  for (const Case& c : cases) {
    // In-sine runs fastest at the end: 0.05 s before it the bee is within 0.1 of B.
    expectNear(at(c.node)->localPosition(), c.b, std::string(c.node) + " near B", 0.1f);
  }
  // This crosses the 24 s mark by 0.15 s. The bee was next to B 0.2 s earlier, so it is put back
  // home at once and doesn't fly a third leg.
  seconds(0.2f);
  for (const Case& c : cases) {
    expectNear(at(c.node)->localPosition(), c.home, std::string(c.node) + " home");
    EXPECT_NEAR(fl::normalizeDegrees(at(c.node)->localEulerAngles().z),
                fl::normalizeDegrees(c.second), 0.01)
        << c.node;
  }
}

TEST_F(LevelMotion, CarsBeesAndMonstersEndWithTheLevelObject) {
  boot();
  fl::TweenSystem& tweens = fl::TweenSystem::of(world);
  // Counted before the level is made, so tweens that belong to the rest of the game don't disturb
  // the comparison.
  size_t before = tweens.activeCount();
  fl::Node* lev = level(70, {{"miFeng1", {}}, {"miFeng2", {}}, {"miFeng3", {}}});
  control->PlayLevStartAni();
  seconds(12.5f);  // the delayed turns are pending
  EXPECT_GT(tweens.activeCount(), before);
  fl::Node::destroy(lev);
  step();
  EXPECT_EQ(tweens.activeCount(), before) << "no sequence or delayed turn outlives the level";
  seconds(30);  // nothing left behind touches the destroyed bees
  EXPECT_EQ(tweens.activeCount(), before);
}

TEST_F(LevelMotion, MonstersWalkByDesignNumberAndName) {
  boot();
  struct Case {
    int design;
    const char* name;
    bool moves;
    fl::Vec3 target;
    float seconds;
  };
  // The rows cover a matching name, a name its level doesn't list, a level that takes whatever
  // name it is given, and a level with no monster move. For rows that stay still, the seconds only
  // set how long to watch.
  for (Case c : {Case{11, "blue", true, {0.66f, 4.02f, 0}, 8}, Case{11, "green", false, {}, 8},
                 Case{16, "anyName", true, {-0.25f, 12.03f, 0}, 9},
                 Case{58, "blue2", true, {0.7f, 0.2f, 0}, 6}, Case{2, "blue", false, {}, 8}}) {
    std::string what = std::to_string(c.design) + " " + c.name;
    fl::Node* lev = level(c.design, {{c.name, {3, -3, 0}}});
    control->PlayMonestAni(c.name);
    seconds(c.seconds / 2);
    fl::Vec3 half = at(c.name)->position();
    EXPECT_EQ(half.x != 3 || half.y != -3, c.moves) << what;
    seconds(c.seconds / 2 + 0.1f);
    if (c.moves) expectNear(at(c.name)->position(), c.target, what);
    // Waiting one more full duration shows that a monster stays at its target, unlike the cars,
    // which start over.
    seconds(c.seconds);
    if (c.moves) expectNear(at(c.name)->position(), c.target, what + ": played once");
    fl::Node::destroy(lev);
    step();
  }
}

TEST_F(LevelMotion, NothingMovesInTheCutMode) {
  boot();
  gm->curGameMode = GameMode::pve;
  level(44, {{"car", {1, 1, 0}}, {"car2", {2, 2, 0}}, {"blue", {3, 3, 0}}});
  control->PlayLevStartAni();
  control->PlayMonestAni("blue");
  // Design 11 does move "blue" in draw-path mode, so after this renaming only the game mode can be
  // what holds the monster still.
  gameUI()->levObj->find("originLev")->child(0)->setName("11");
  control->PlayMonestAni("blue");
  seconds(3);
  expectNear(at("car")->position(), {1, 1, 0}, "car");
  expectNear(at("car2")->position(), {2, 2, 0}, "car2");
  expectNear(at("blue")->position(), {3, 3, 0}, "monster");
}

}  // namespace
}  // namespace flushline
