/*
 * Checks the transform helpers on fixed inputs: turning Euler angles into signed whole degrees,
 * showing the children of one name in a group, and resetting a local transform. The angle
 * conversion is tried both through a node and directly on a vector, where the second argument
 * gives the up direction. Tests that create nodes set up a world first.
 */
#include "game/shell/tool.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace flushline {
namespace {

TEST(Tool, InspectorRotationRoundsHalvesToEven) {
  struct Case {
    float z;
    float expected;
  };
  // Angles above 180 lose 360 before rounding: 182.5 becomes -177.5 and then -178, the even
  // neighbour, and 359.4 becomes -0.6 and then -1. Exactly 180 stays.
  const Case cases[] = {{330, -30},     {180.5f, -180}, {90.5f, 90}, {2.5f, 2},   {3.5f, 4},
                        {182.5f, -178}, {0, 0},         {180, 180},  {359.4f, -1}};
  for (auto c : cases) {
    fl::World world;
    fl::Node* n = fl::Node::create("N");
    n->setLocalEulerAngles({0, 0, c.z});
    EXPECT_EQ(Tool::GetInspectorRotaAngle(n).z, c.expected) << c.z;
  }
}

TEST(Tool, InspectorXFollowsTheUpDirection) {
  EXPECT_EQ(Tool::InspectorAngles({300, 0, 0}, 1).x, -60);
  EXPECT_EQ(Tool::InspectorAngles({100, 0, 0}, 1).x, 100);
  EXPECT_EQ(Tool::InspectorAngles({30, 0, 0}, -1).x, 150) << "upside down: 180 - x";
  // Upside down, 300 gives 180 - 300 = -120, while 120 in the next case stays as it is.
  EXPECT_EQ(Tool::InspectorAngles({300, 0, 0}, -1).x, -120);
  EXPECT_EQ(Tool::InspectorAngles({120, 0, 0}, -1).x, 120);
  EXPECT_EQ(Tool::InspectorAngles({0, 270, 0}, 1).y, -90);
  EXPECT_EQ(Tool::InspectorAngles({0, -2.5f, 0}, 1).y, -2) << "-2.5 gives -2";
}

TEST(Tool, ShowOneChildOfAGroup) {
  fl::World world;
  fl::Node* group = fl::Node::create("Logos");
  // Starts hidden, to show that the call also activates the group itself.
  group->setActive(false);
  fl::Node* a = fl::Node::create("logo_mossyOwl", group);
  fl::Node* b = fl::Node::create("logo_dailyFox", group);
  fl::Node* c = fl::Node::create("logo_dailyFox", group);
  Tool::ShowParObjAndTargetSonObj(group, "logo_dailyFox");
  EXPECT_TRUE(group->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(c->activeSelf()) << "every child of that name shows";
  Tool::ShowParObjAndTargetSonObj(group, "nobody");
  EXPECT_TRUE(group->activeSelf());
  EXPECT_FALSE(b->activeSelf() || c->activeSelf() || a->activeSelf());
}

TEST(Tool, ResetTransform) {
  fl::World world;
  fl::Node* n = fl::Node::create("N");
  n->setLocalPosition({1, 2, 3});
  n->setLocalEulerAngles({4, 5, 6});
  n->setLocalScale({7, 8, 9});
  Tool::SetObjLocalTransToZero(n);
  EXPECT_EQ(n->localPosition(), (fl::Vec3{0, 0, 0}));
  EXPECT_EQ(n->localEulerAngles(), (fl::Vec3{0, 0, 0}));
  EXPECT_EQ(n->localScale(), (fl::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace flushline
