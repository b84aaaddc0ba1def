/*
 * Checks how skeleton JSON becomes SkeletonData and how a process-wide registry keeps parsed
 * skeletons by name. Well-formed text is parsed and read back through index and name lookups. A
 * table of faulty texts goes through the same parse call, and each must give a null result and one
 * error line with a known fragment. The registry test then adds, replaces, aliases and removes
 * parsed data.
 */
#include "engine/anim/skeleton_data.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/skeleton_registry.h"

namespace fl::test {
namespace {

TEST(SkeletonDataParse, ReadsBonesSlotsSkinsAndAnimations) {
  ErrorLog errors;
  auto d = SkeletonData::parse(kFigure, "figure");
  ASSERT_TRUE(d);
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(d->name(), "figure");

  ASSERT_EQ(d->bones().size(), 3u);
  // findBone returns an index into bones(), or -1 for an unknown name, so a result for a name that
  // may be absent must be checked before it is used as an index. Parents are stored as the same
  // kind of index, and -1 there marks a root.
  const BoneData& hand = d->bones()[d->findBone("hand")];
  EXPECT_EQ(hand.parent, d->findBone("arm"));
  EXPECT_EQ(hand.position, (Vec2{1, 0}));
  EXPECT_EQ(hand.scale, (Vec2{2, 1})) << "scaleY defaults to 1";
  EXPECT_EQ(d->bones()[0].parent, -1);
  EXPECT_FLOAT_EQ(d->bones()[d->findBone("arm")].rotation, 90);

  ASSERT_EQ(d->slots().size(), 2u);
  EXPECT_EQ(d->slots()[0].name, "body") << "slots keep draw order";
  EXPECT_NEAR(d->slots()[0].color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(d->slots()[1].bone, d->findBone("hand"));
  EXPECT_EQ(d->slots()[1].color, Color{}) << "colour defaults to white";

  const SkinData* red = d->findSkin("red");
  ASSERT_TRUE(red);
  const SkinEntry* e = red->find(d->findSlot("body"), "body");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->sprite, "body_red");
  EXPECT_EQ(e->position, (Vec2{0, 0.5f}));
  // A skin may lack an entry for a slot and attachment pair, and find then gives null. The
  // fallback belongs to the player, whose skin test draws fist under its own name.
  EXPECT_EQ(red->find(d->findSlot("handSlot"), "fist"), nullptr);

  const SkeletonAnimationData* blink = d->findAnimation("blink");
  ASSERT_TRUE(blink);
  EXPECT_FLOAT_EQ(blink->duration, 1) << "duration defaults to the last key";
  EXPECT_FLOAT_EQ(d->findAnimation("spin")->duration, 0.5f);
  EXPECT_FLOAT_EQ(d->findAnimation("still")->duration, 0);
  EXPECT_EQ(d->findAnimation("nope"), nullptr);
  EXPECT_EQ(d->findBone("nope"), -1);
}

TEST(SkeletonDataParse, MinimalSkeletonGetsAnEmptyDefaultSkin) {
  auto d = SkeletonData::parse(R"({"bones": [{"name": "root"}]})", "tiny");
  ASSERT_TRUE(d);
  // The text has no skins field, yet a skin named default exists, so callers can look it up
  // without a special case.
  ASSERT_TRUE(d->findSkin("default"));
  EXPECT_TRUE(d->findSkin("default")->entries.empty());
  EXPECT_TRUE(d->slots().empty());
  EXPECT_TRUE(d->animations().empty());
}

// The label becomes part of the test name, so it must be unique and made of letters and digits, as
// GoogleTest requires.
struct Malformed {
  const char* label;
  const char* json;
  const char* expected;  // part of the error line
};

// The outer braces are left out so that withBones can put further fields after the slot list and
// close the object itself.
constexpr const char* kBones =
    R"("bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}])";

// The rest is joined on directly, so it must bring its own leading comma: passing , "skins": {}
// gives an object with bones, slots and skins.
std::string withBones(const char* rest) {
  return std::string("{") + kBones + rest + "}";
}

class SkeletonDataMalformed : public ::testing::TestWithParam<Malformed> {};

// The name bad7 occurs in none of the JSON texts, so finding it proves that the message carries
// the name passed to parse. Demanding exactly one line rules out follow-up messages for the same
// fault.
TEST_P(SkeletonDataMalformed, IsRejectedWithOneErrorLine) {
  ErrorLog errors;
  const Malformed& m = GetParam();
  std::string text = m.json;
  // rfind from position 0 matches only at the very front, so the empty text of the Empty case
  // stays empty. Adding 1 to the pointer drops the plus itself.
  if (text.rfind("+", 0) == 0) text = withBones(m.json + 1);
  EXPECT_EQ(SkeletonData::parse(text, "bad7"), nullptr);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("bad7"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find(m.expected), std::string::npos) << errors.lines[0];
}

// A json beginning with "+" is appended to a valid bone and slot list.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataMalformed,
    ::testing::Values(
        Malformed{"NotJson", "{\"bones\": [", "not valid JSON"},
        Malformed{"Empty", "", "not valid JSON"},
        Malformed{"TopIsArray", "[]", "expected an object"},
        Malformed{"NoBones", "{}", "bones: missing"},
        Malformed{"NoBoneAtAll", R"({"bones": []})", "at least one bone"},
        Malformed{"BonesNotArray", R"({"bones": {"name": "root"}})", "bones: expected an array"},
        Malformed{"BoneWithoutName", R"({"bones": [{"x": 1}]})", "bones[0].name"},
        Malformed{"DuplicateBone", R"({"bones": [{"name": "a"}, {"name": "a"}]})",
                  "duplicate bone a"},
        Malformed{"ParentAfterChild", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                  "bones[0].parent: unknown bone b"},
        Malformed{"BoneNumberAsText", R"({"bones": [{"name": "a", "x": "1"}]})",
                  "bones[0].x: expected a number"},
        Malformed{"MisspelledTopField", R"({"bone": [], "bones": [{"name": "a"}]})",
                  "bone: unknown field"},
        Malformed{"SlotOnUnknownBone",
                  R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
                  "slots[0].bone: unknown bone b"},
        Malformed{"SlotWithoutBone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}]})",
                  "slots[0].bone: missing"},
        Malformed{
            "DuplicateSlot",
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "s", "bone": "a"}]})",
            "duplicate slot s"},
        Malformed{
            "ShortHexColour",
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "#12345"}]})",
            "slots[0].color"},
        Malformed{"SkinOfUnknownSlot", R"(+, "skins": {"default": {"nope": {}}})",
                  "skins.default.nope: unknown slot"},
        Malformed{"SkinEntryNumber", R"(+, "skins": {"default": {"body": {"body": 3}}})",
                  "skins.default.body.body"},
        Malformed{"SkinEntryWithoutSprite", R"(+, "skins": {"red": {"body": {"body": {"x": 1}}}})",
                  "needs a sprite name"},
        Malformed{"AnimationOfUnknownBone", R"(+, "animations": {"a": {"bones": {"nope": {}}}})",
                  "animations.a.bones.nope: unknown bone"},
        Malformed{"AnimationOfUnknownSlot", R"(+, "animations": {"a": {"slots": {"nope": {}}}})",
                  "animations.a.slots.nope: unknown slot"},
        Malformed{
            "KeysOutOfOrder",
            R"(+, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}})",
            "rotate[1].time: keys must be in ascending time"},
        Malformed{"NegativeTime",
                  R"(+, "animations": {"a": {"bones": {"root": {"scale": [{"time": -1}]}}}})",
                  "must not be negative"},
        Malformed{"KeyWithoutTime",
                  R"(+, "animations": {"a": {"bones": {"root": {"translate": [{"x": 1}]}}}})",
                  "translate[0].time: missing"},
        Malformed{
            "UnknownCurve",
            R"(+, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": "bezier"}]}}}})",
            "\"bezier\""},
        Malformed{
            "AngleAsText",
            R"(+, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "angle": "90"}]}}}})",
            "rotate[0].angle: expected a number"},
        Malformed{"UnknownBoneTimeline",
                  R"(+, "animations": {"a": {"bones": {"root": {"shear": []}}}})",
                  "shear: unknown field"},
        Malformed{"AttachmentKeyWithoutName",
                  R"(+, "animations": {"a": {"slots": {"body": {"attachment": [{"time": 0}]}}}})",
                  "attachment[0].name: missing"},
        Malformed{
            "ColourOutOfRange",
            R"(+, "animations": {"a": {"slots": {"body": {"color": [{"time": 0, "color": [2, 0, 0]}]}}}})",
            "in [0, 1]"},
        Malformed{"TimelineNotArray",
                  R"(+, "animations": {"a": {"slots": {"body": {"color": {"time": 0}}}}})",
                  "color: expected an array"},
        Malformed{"NegativeDuration", R"(+, "animations": {"a": {"duration": -0.5}})",
                  "animations.a.duration: must not be negative"},
        Malformed{"HugeNumber", R"({"bones": [{"name": "a", "y": 1e300}]})", "finite"}),
    [](const auto& info) { return std::string(info.param.label); });

// The registry outlives a single test. TearDown runs even after a failed assertion, so a name such
// as skin1 cannot leak into the next test.
class SkeletonRegistry : public ::testing::Test {
 protected:
  void TearDown() override { skeletons::clear(); }
};

TEST_F(SkeletonRegistry, FindsDataByNameAndReplacesAndForgets) {
  // Both have the same name and content but are separate objects, and the checks compare pointers,
  // so the two can be told apart.
  auto a = SkeletonData::parse(R"({"bones": [{"name": "r"}]})", "skin1");
  auto b = SkeletonData::parse(R"({"bones": [{"name": "r"}]})", "skin1");
  skeletons::add(a);
  EXPECT_EQ(skeletons::find("skin1"), a);
  skeletons::add(b);
  EXPECT_EQ(skeletons::find("skin1"), b) << "a second add replaces";
  // A key need not be the data's own name: this object sits under alias after b took its place
  // under skin1. Adding null leaves no entry, and names come back sorted, with alias first though
  // it was added last.
  skeletons::add("alias", a);
  skeletons::add(nullptr);
  EXPECT_EQ(skeletons::names(), (std::vector<std::string>{"alias", "skin1"}));
  EXPECT_TRUE(skeletons::remove("skin1"));
  EXPECT_FALSE(skeletons::remove("skin1"));
  EXPECT_EQ(skeletons::find("skin1"), nullptr);
  EXPECT_EQ(skeletons::find("alias"), a);
}

}  // namespace
}  // namespace fl::test
