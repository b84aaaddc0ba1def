// Cars face the way they drive: in every shipped level with cars, each car's picture (which
// faces its own +x) points along its movement, on the first run and on the runs after.
#include "game/drawpath/level_moves.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

class CarFacing : public DrawPath, public ::testing::WithParamInterface<int> {};

/// The world direction the car's picture faces.
fl::Vec2 nose(const fl::Node* car) {
  return (car->transformPoint({1, 0, 0}) - car->position()).xy();
}

float dot(fl::Vec2 a, fl::Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

TEST_P(CarFacing, EveryCarsPictureFacesTheWayItDrives) {
  int n = GetParam();
  if (n > fl::test::shippedLevelCount("pvp")) GTEST_SKIP() << "level " << n << " is not shipped";
  play(n);
  std::vector<CarMove> cars = CarMovesFor(gameUI()->originLev);
  ASSERT_FALSE(cars.empty()) << "level " << n << " has cars";
  // The middle of the first run, and of the second (the cars of a level take equally long).
  float run = cars[0].seconds;
  step(int(run * 30));
  for (int pass = 1; pass <= 2; ++pass) {
    std::vector<fl::Vec3> before;
    std::vector<fl::Node*> nodes;
    for (const CarMove& move : cars) {
      nodes.push_back(gameUI()->levObj->find(std::string("zhangAis/") + move.node));
      ASSERT_TRUE(nodes.back()) << move.node;
      before.push_back(nodes.back()->position());
    }
    step(10);
    for (size_t i = 0; i < nodes.size(); ++i) {
      SCOPED_TRACE(std::string(cars[i].node) + ", run " + std::to_string(pass));
      fl::Vec2 travel = (nodes[i]->position() - before[i]).xy();
      fl::Vec2 faces = nose(nodes[i]);
      ASSERT_GT(travel.length(), 0.01f) << "the car drives";
      EXPECT_GT(dot(travel, faces), 0) << "faces (" << faces.x << ", " << faces.y << "), drives ("
                                       << travel.x << ", " << travel.y << ")";
      EXPECT_GT(nodes[i]->lossyScale().y, 0) << "mirrored along its length only";
    }
    step(int(run * 60) - 10);
  }
}

// The draw-path levels with cars.
INSTANTIATE_TEST_SUITE_P(Shipped, CarFacing, ::testing::Values(26, 29, 36, 40, 44));

}  // namespace
}  // namespace flushline
