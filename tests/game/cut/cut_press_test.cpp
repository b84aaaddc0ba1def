// Every swipe that begins on the playfield is one cut, whatever collider of the level lies under
// the finger where it begins; a swipe that begins on a button neither cuts nor counts.
#include "engine/physics/body_2d.h"
#include "tests/game/cut/cut_fixture.h"

namespace flushline {
namespace {

using cuttest::CutGame;
using cuttest::fixture;

constexpr const char* kCutObjects = "GameObjects/stones/cutObjects";
constexpr fl::Vec2 kStoneAt{-4.2f, 3};

/// From `a` straight through the hanging stone and a little beyond it.
void swipeThroughTheStone(CutGame& game, fl::Vec2 a) {
  fl::Vec2 dir = kStoneAt - a;
  game.swipe(a, kStoneAt + dir * (1.5f / dir.length()), 10);
}

struct StartCase {
  const char* name;
  fl::Vec2 start;  // world point where the swipe begins
};

class SwipeFrom : public CutGame, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SwipeFrom, ThePlayfieldIsOneCutWhateverLiesUnderTheFinger) {
  play(fixture("hanging_stone"), "twoCuts");
  pastPressLock();
  swipeThroughTheStone(*this, GetParam().start);
  EXPECT_EQ(control->remainCutTime, 1) << "the swipe is one cut";
  fl::Node* objects = find(kCutObjects);
  ASSERT_TRUE(objects);
  ASSERT_GE(objects->childCount(), 2u) << "and it cut the stone";
  for (auto& piece : objects->children())
    EXPECT_EQ(piece->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Dynamic)
        << piece->name() << " hangs frozen";
  EXPECT_FALSE(gameUI()->pveTeachHandAniObj->activeSelf()) << "the press reached the level";
}

INSTANTIATE_TEST_SUITE_P(Starts, SwipeFrom,
                         ::testing::Values(StartCase{"EmptySpace", {3, 5}},
                                           StartCase{"TheCharacter", {-1.3f, -3.8f}},
                                           StartCase{"TheToiletTrigger", {3, -6.5f}},
                                           StartCase{"TheGround", {0, -7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutGame, ASwipeThatBeginsOnAButtonNeitherCutsNorCounts) {
  play(fixture("hanging_stone"));
  pastPressLock();
  fl::Node* skip = gameUI()->node()->find("Btns/btnSkip");
  ASSERT_TRUE(skip);
  fl::Vec2 onSkip = fl::test::worldAtScreen(fl::test::screenCentreOf(*skip));
  swipeThroughTheStone(*this, onSkip);
  EXPECT_EQ(control->remainCutTime, 1) << "no cut counted";
  EXPECT_EQ(find(kCutObjects)->childCount(), 1u) << "the stone was cut";
  EXPECT_FALSE(control->isCheckEndStage);
  // The next swipe on the playfield cuts and counts as usual.
  cutTheStone();
  EXPECT_EQ(control->remainCutTime, 0);
  EXPECT_GE(find(kCutObjects)->childCount(), 2u);
  EXPECT_TRUE(control->isCheckEndStage);
}

}  // namespace
}  // namespace flushline
