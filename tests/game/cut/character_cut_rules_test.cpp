// The cut-mode contact rules of Character: the toilet wins at any tilt, any other contact at 60
// degrees of tilt or more is a fall, keys open their bar in levels 8 and 31, and springs throw
// the character up from their "jumpPos" in levels 4, 27, 31 and 33.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/physics_world.h"
#include "game/drawpath/character.h"

namespace flushline {
namespace {

// Passes hand-made nodes and level numbers straight to Character::OnCutContact, without colliders,
// and checks the flags, node states and motion that result. Each test gets a new world with one
// character, and the other party to a contact is a plain node with a name, a tag and perhaps a
// sibling or child. Flags and positions can be read right after the call, while a spring's throw
// shows in the velocity after a world step.
class CutRules : public ::testing::Test {
 public:
  void SetUp() override {
    fl::PhysicsWorld::install(world);
    // Without gravity, only the spring's force changes the velocity. At 9.81 a single step would
    // add 0.16 downwards, well beyond the 1e-2 tolerance of the throw check.
    fl::PhysicsWorld::current()->setGravity({0, 0});
    chara = fl::Node::create("character");
    body = chara->addComponent<fl::Body2D>();
    character = chara->addComponent<Character>();
  }
  fl::Node* other(const std::string& name, const std::string& tag = "Untagged") {
    fl::Node* n = fl::Node::create(name);
    n->setTag(tag);
    return n;
  }
  fl::World world;
  fl::Node* chara = nullptr;
  fl::Body2D* body = nullptr;
  Character* character = nullptr;
};

struct TiltCase {
  float tilt;  // degrees, as set on the node
  const char* tag;
  bool win, fail;
};

class TiltRule : public CutRules, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltRule, ToiletWinsAnythingElseAtSixtyDegreesIsAFall) {
  const TiltCase c = GetParam();
  chara->setLocalEulerAngles({0, 0, c.tilt});
  // Set to true first, so that the last check can tell a stopped walk from one that never began.
  character->canRun = true;
  character->OnCutContact(other("thing", c.tag), 1);
  EXPECT_EQ(character->isWin, c.win) << c.tilt << " " << c.tag;
  EXPECT_EQ(character->isFail, c.fail) << c.tilt << " " << c.tag;
  EXPECT_EQ(character->canRun, !c.win && !c.fail) << "either stops the walk";
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, TiltRule,
    ::testing::Values(TiltCase{0, "Untagged", false, false}, TiltCase{59, "ground", false, false},
                      TiltCase{59.4f, "Untagged", false, false},  // reads 59 whole degrees
                      TiltCase{60, "Untagged", false, true},      // exactly 60 is a fall
                      TiltCase{59.6f, "Untagged", false, true},   // reads 60
                      TiltCase{300, "Untagged", false, true},     // -60
                      TiltCase{301, "Untagged", false, false},    // -59
                      TiltCase{120, "Untagged", false, true}, TiltCase{0, "pveToilet", true, false},
                      TiltCase{90, "pveToilet", true, false},
                      TiltCase{300, "pveToilet", true, false}));

TEST_F(CutRules, AKeyOpensItsBarOnlyInLevelsEightAndThirtyOne) {
  // Each level gets a group of its own, because an opened key and bar stay inactive. The two share
  // a parent, since the bar is looked for beside the key.
  for (int lev : {8, 31, 4, 9}) {
    fl::Node* group = fl::Node::create("zhangAis");
    fl::Node* key = fl::Node::create("key", group);
    fl::Node* bar = fl::Node::create("bangZi", group);
    character->OnCutContact(key, lev);
    bool opens = lev == 8 || lev == 31;
    EXPECT_EQ(key->activeSelf(), !opens) << lev;
    EXPECT_EQ(bar->activeSelf(), !opens) << lev;
  }
  fl::Node* lone = other("key");  // no bar beside it: logged, the key still goes
  character->OnCutContact(lone, 8);
  EXPECT_FALSE(lone->activeSelf());
}

struct SpringCase {
  int lev;
  const char* spring;
  float force;  // 0: no throw
};

class SpringRule : public CutRules, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringRule, ThrowsTheCharacterUpFromTheJumpPoint) {
  const SpringCase c = GetParam();
  body->setMass(2);
  chara->setPosition({5, 5, 0});
  fl::Node* spring = other(c.spring);
  spring->setPosition({-2, -3, 0});
  // The jump point is local to the spring: (-2, -3) + (0, 1) puts it at (-2, -2) in the world.
  fl::Node::create("jumpPos", spring)->setLocalPosition({0, 1, 0});
  character->OnCutContact(spring, c.lev);
  world.step(1.0f / 60);
  // Two cases expect no throw: a tanHuang in level 8, and a node with another name in level 4.
  if (c.force == 0) {
    EXPECT_NEAR(chara->position().x, 5, 1e-4) << "stays where it was";
    EXPECT_NEAR(body->velocity().y, 0, 1e-4);
    return;
  }
  // With mass 2, a force of 300 gives 300 / 2 / 60 = 2.5 units per second. The throw is straight
  // up, so x still shows the jump point after the step.
  EXPECT_NEAR(chara->position().x, -2, 1e-3) << "moved onto the jump point";
  // One step of the engine's force mode: velocity += force / mass * 1/60 s.
  EXPECT_NEAR(body->velocity().y, c.force / 2 / 60, 1e-2);
  EXPECT_NEAR(body->velocity().x, 0, 1e-4);
}

// In level 31 the name picks the force, 350 or 500. In level 27 big_tanHuang_x throws like
// tanHuang, so the name need not match exactly.
INSTANTIATE_TEST_SUITE_P(
    Levels, SpringRule,
    ::testing::Values(SpringCase{4, "tanHuang", 300}, SpringCase{27, "tanHuang", 600},
                      SpringCase{33, "tanHuang", 740}, SpringCase{31, "tanHuang_1", 350},
                      SpringCase{31, "tanHuang_2", 500}, SpringCase{27, "big_tanHuang_x", 600},
                      SpringCase{8, "tanHuang", 0}, SpringCase{4, "spring", 0}));

TEST_F(CutRules, LevelThirtyOneHasBothRulesAndTheFallTestStillRuns) {
  chara->setLocalEulerAngles({0, 0, 70});
  fl::Node* group = fl::Node::create("zhangAis");
  fl::Node* key = fl::Node::create("key", group);
  fl::Node* bar = fl::Node::create("bangZi", group);
  // At 70 degrees this one contact must do both: open the bar and count as a fall.
  character->OnCutContact(key, 31);
  EXPECT_TRUE(character->isFail);
  EXPECT_FALSE(bar->activeSelf());
  fl::Node* spring = other("tanHuang_1");
  fl::Node::create("jumpPos", spring)->setLocalPosition({3, 0, 0});
  // The spring still moves a character that has already failed, and the move is immediate: no step
  // comes before the check.
  character->OnCutContact(spring, 31);
  EXPECT_NEAR(chara->position().x, 3, 1e-4);
}

TEST_F(CutRules, ASpringWithoutJumpPointLeavesTheCharacter) {
  chara->setPosition({1, 1, 0});
  character->OnCutContact(other("tanHuang"), 4);
  // The step would bring out any force applied despite the absent jump point.
  world.step(1.0f / 60);
  EXPECT_NEAR(chara->position().x, 1, 1e-4);
  EXPECT_NEAR(body->velocity().y, 0, 1e-4);
}

}  // namespace
}  // namespace flushline
