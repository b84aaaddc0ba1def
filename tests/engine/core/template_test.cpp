/*
 * Drives NodeTemplate from JSON text to live nodes and checks both ends: which documents parse
 * refuses and what instantiate builds from the rest. Two small components copy their fields in
 * load, so a test can compare their members with the JSON that went in. The fixture registers both
 * types, owns the World the nodes live in and collects error lines through a log sink. Tests that
 * run a table of documents clear those lines before each one, because they compare exact counts.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace fl {
namespace {

struct Target : Component {
  FL_COMPONENT(Target)
  int value = 0;
  // The fallback -1 differs from the member's initial 0, so a load that found no value can be told
  // from one that never ran.
  void load(const Fields& f) override { value = f.getInt("value", -1); }
};

struct Wired : Component {
  FL_COMPONENT(Wired)
  float speed = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  Ref<Node> child;
  Ref<Node> self;
  Ref<Target> target;
  std::vector<Ref<Node>> list;
  std::map<std::string, Ref<Target>> named;
  bool sawRefsInAwake = false;
  // Plain getters return a value, while the reference getters are handed the member to fill. The
  // order of the calls shows in the log: a malformed "child" is reported before a malformed
  // "target".
  void load(const Fields& f) override {
    speed = f.getFloat("speed", 1);
    label = f.getString("label");
    offset = f.getVec3("offset");
    tint = f.getColor("tint");
    f.getNode("child", child);
    f.getNode("self", self);
    f.getComponent("target", target);
    f.getNodes("list", list);
    f.getComponentMap("named", named);
  }
  // Notes the state at this very moment; a check made after instantiate could not tell whether the
  // reference was there before awake.
  void awake() override { sawRefsInAwake = bool(target); }
};

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    registry::add<Target>();
    registry::add<Wired>();
    errors.clear();
    // The lambda holds `this`, so TearDown has to put the old sink back before the fixture goes,
    // or a later log line would write into a destroyed vector.
    old = log::setSink([this](LogLevel l, std::string_view s) {
      // Lower levels are dropped to keep the counts exact. The text is copied because a
      // string_view does not own it.
      if (l == LogLevel::Error) errors.emplace_back(s);
    });
  }
  void TearDown() override { log::setSink(old); }
  // Members are destroyed in reverse order, so the world outlives `errors`. Whatever is logged
  // while it goes down reaches the restored sink, as TearDown has run by then.
  World world;
  std::vector<std::string> errors;
  log::Sink old;
};

// Wired sits on the root, so its paths start there: "A/B" is the grandchild and "" the root
// itself. Short forms are included on purpose of the checks below: a scale of 2 spreads to all
// three axes, and an offset of two numbers leaves z at 0.
constexpr const char* kLevel = R"({
  "name": "Level1", "tag": "Level", "position": [1, 2, 0], "rotation": 30, "scale": 2,
  "components": [{"type": "Wired", "speed": 2.5, "label": "hi", "offset": [1, 2],
                  "tint": "#ff000080", "child": "A/B", "self": "",
                  "target": {"node": "A", "type": "Target"}, "list": ["A", "A/B"]}],
  "children": [
    {"name": "A", "components": [{"type": "Target", "value": 7}],
     "children": [{"name": "B", "active": false}]}
  ]})";

TEST_F(Templates, InstantiateBuildsNodesFieldsAndResolvesReferences) {
  auto t = NodeTemplate::parse(kLevel, "Level1.json");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "Level1");
  Node* a = t->instantiate();
  // The second copy exists to show that its "child" is a different node from the first copy's.
  Node* b = t->instantiate();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Level1(Clone)");
  EXPECT_EQ(a->tag(), "Level");
  EXPECT_NEAR(a->localEulerAngles().z, 30, 1e-5);
  EXPECT_EQ(a->localScale(), (Vec3{2, 2, 2}));
  auto* w = a->getComponent<Wired>();
  ASSERT_TRUE(w);
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  EXPECT_EQ(w->label, "hi");
  EXPECT_EQ(w->offset, (Vec3{1, 2, 0}));
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(w->child.get(), a->find("A/B")) << "references point into their own copy";
  EXPECT_EQ(w->self.get(), a);
  ASSERT_TRUE(w->target);
  EXPECT_EQ(w->target->value, 7);
  EXPECT_TRUE(w->sawRefsInAwake) << "references resolve before awake";
  ASSERT_EQ(w->list.size(), 2u);
  EXPECT_EQ(w->list[1].get(), a->find("A/B"));
  EXPECT_NE(b->getComponent<Wired>()->child.get(), w->child.get());
  EXPECT_FALSE(a->find("A/B")->activeSelf());
}

// The parent is only moved, not turned or scaled, so the world position is a plain sum: 10 + 1 =
// 11 in x, with y still 2.
TEST_F(Templates, UnderParentKeepsTheTemplateLocalTransform) {
  auto t = NodeTemplate::parse(kLevel, "Level1.json");
  Node* parent = Node::create("Playfield");
  parent->setLocalPosition({10, 0, 0});
  Node* n = t->instantiate(parent);
  EXPECT_EQ(n->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(n->position(), (Vec3{11, 2, 0}));
}

// "../Scenes/main" climbs from Manager to Root and down again, and a leading slash starts at the
// top of the copy. "Missing/.." would cancel out as text, but each step has to exist, so it fails
// and leaves no entry in the list.
TEST_F(Templates, ReferencesAreRelativeToTheComponentsNode) {
  auto t = NodeTemplate::parse(R"({"name": "Root", "children": [
      {"name": "Scenes", "children": [{"name": "main"}]},
      {"name": "Manager", "components": [{"type": "Wired", "child": "../Scenes/main",
                                           "self": "", "list": ["/Scenes", "Missing/.."]}]}]})",
                               "rel");
  ASSERT_TRUE(t);
  Node* root = t->instantiate();
  auto* w = root->find("Manager")->getComponent<Wired>();
  EXPECT_EQ(w->child.get(), root->find("Scenes/main"));
  EXPECT_EQ(w->self.get(), root->find("Manager"));
  ASSERT_EQ(w->list.size(), 1u);
  EXPECT_EQ(w->list[0].get(), root->find("Scenes"));
  EXPECT_EQ(errors.size(), 1u) << "a path through a missing node is an error";
}

// `errorLines` counts parse and instantiate together, since some faults show only once the nodes
// are built.
struct BadCase {
  const char* name;
  const char* text;
  bool parses;
  size_t errorLines;
};

TEST_F(Templates, MalformedDataLogsAndNeverCrashes) {
  // Three outcomes are told apart: a document of the wrong shape gives no template, a bad
  // component or path costs one line but the node is still built, and a mistyped plain value falls
  // back to its default without a line.
  const BadCase cases[] = {
      {"not json", "{oops", false, 1},
      {"array root", "[1,2]", false, 1},
      {"empty nodes", R"({"nodes": []})", false, 1},
      {"unknown type", R"({"name":"N","components":[{"type":"Nope"}]})", true, 1},
      {"missing reference", R"({"name":"N","components":[{"type":"Wired","child":"X/Y"}]})", true,
       1},
      {"wrong field types",
       R"({"name":"N","position":"x","scale":[1],"components":[{"type":"Wired","speed":"fast",
          "offset":[1,"a"],"tint":[1],"list":"no"}],"children":[3, null]})",
       true, 0},
      {"component not an object", R"({"name":"N","components":[5]})", true, 1},
  };
  for (const auto& c : cases) {
    errors.clear();
    auto t = NodeTemplate::parse(c.text, c.name);
    EXPECT_EQ(bool(t), c.parses) << c.name;
    if (t) {
      Node* n = t->instantiate();
      EXPECT_NE(n, nullptr) << c.name;
      // Neither case that builds a Wired has a usable speed (one omits it, one says "fast"), so
      // load's fallback of 1 is expected in both.
      if (auto* w = n->getComponent<Wired>()) {
        EXPECT_FLOAT_EQ(w->speed, 1) << c.name;
      }
    }
    EXPECT_EQ(errors.size(), c.errorLines) << c.name;
  }
}

// A mistyped component value falls back to a default, but a mistyped name, tag, active, type or
// enabled makes parse return null, however deep it sits. Indices in the reported path count from
// 0: the first child of the second child is root.children[1].children[0].
TEST_F(Templates, MistypedNodeFieldsRefuseTheWholeFileNamingFieldAndFile) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"name": 5})", "root.name"},
      {R"({"name": "N", "tag": ["x"]})", "root.tag"},
      {R"({"name": "N", "active": "yes"})", "root.active"},
      {R"({"name": "N", "components": [{"type": 3}]})", "root.components[0].type"},
      {R"({"name": "N", "components": [{"type": "Target", "enabled": 1}]})",
       "root.components[0].enabled"},
      {R"({"name": "N", "children": [{"name": "A"}, {"name": "B", "children": [{"tag": 1}]}]})",
       "root.children[1].children[0].tag"},
      {R"({"nodes": [{"name": "A"}, {"name": null}]})", "nodes[1].name"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(NodeTemplate::parse(c.text, "Broken.json"), nullptr) << c.text;
    // Has to be an ASSERT, as the next lines read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Broken.json"), std::string::npos) << errors[0];
  }
}

TEST_F(Templates, MistypedReferencesAreSkippedWithALineAndTheRestResolves) {
  auto t = NodeTemplate::parse(R"({"name": "N", "children": [{"name": "A"}],
      "components": [{"type": "Wired", "child": 7, "target": {"node": 1, "type": "Target"},
                      "self": "", "list": [{"node": ["A"]}, "A"]}]})",
                               "Refs.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  auto* w = n->getComponent<Wired>();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->child);
  EXPECT_FALSE(w->target);
  EXPECT_EQ(w->self.get(), n);
  // The malformed first entry still takes a slot, so "A" is found at index 1.
  ASSERT_EQ(w->list.size(), 2u);
  EXPECT_EQ(w->list[1].get(), n->find("A"));
  // One line each for "child", "target" and the first list entry.
  ASSERT_EQ(errors.size(), 3u);
  for (const auto& e : errors) EXPECT_NE(e.find("Refs.json"), std::string::npos) << e;
  EXPECT_NE(errors[0].find("\"child\""), std::string::npos) << errors[0];
}

// A reference may be an object or just a path; "second": "B" finds the Target on B by itself. A
// node without a Target leaves its entry empty and logs nothing, unlike a missing node.
TEST_F(Templates, NamedReferencesKeepEveryNameAndResolveWhatTheyCan) {
  auto t = NodeTemplate::parse(R"({"name": "N", "children": [
      {"name": "A", "components": [{"type": "Target", "value": 1}]},
      {"name": "B", "components": [{"type": "Target", "value": 2}]}, {"name": "C"}],
      "components": [{"type": "Wired", "named": {"first": {"node": "A", "type": "Target"},
                      "second": "B", "plain": "C", "gone": "Missing", "bad": 3}}]})",
                               "Named.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  auto* w = n->getComponent<Wired>();
  ASSERT_TRUE(w);
  // Checked before the lookups, because operator[] on a std::map inserts a missing name and would
  // change the size.
  ASSERT_EQ(w->named.size(), 5u) << "every name is kept, resolved or not";
  ASSERT_TRUE(w->named["first"]);
  EXPECT_EQ(w->named["first"]->value, 1);
  ASSERT_TRUE(w->named["second"]);
  EXPECT_EQ(w->named["second"]->value, 2);
  EXPECT_FALSE(w->named["plain"]) << "C carries no Target";
  EXPECT_FALSE(w->named["gone"]);
  EXPECT_FALSE(w->named["bad"]);
  ASSERT_EQ(errors.size(), 2u) << "the missing node and the malformed reference";
  EXPECT_NE(errors[0].find("named.bad"), std::string::npos) << errors[0];
}

// Converting an out-of-range double to int is undefined in C++, so such values must be clamped
// first. 18446744073709551615 is 2^64 - 1, too big even for a signed 64-bit integer. In range, the
// fraction is cut: 2.9 gives 2, not 3.
TEST_F(Templates, NumbersBeyondAnIntSaturate) {
  auto t = NodeTemplate::parse(R"({"name": "N", "children": [
      {"name": "a", "components": [{"type": "Target", "value": 1e300}]},
      {"name": "b", "components": [{"type": "Target", "value": -1e300}]},
      {"name": "c", "components": [{"type": "Target", "value": 18446744073709551615}]},
      {"name": "d", "components": [{"type": "Target", "value": -9223372036854775808}]},
      {"name": "e", "components": [{"type": "Target", "value": 2.9}]}]})",
                               "big");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  const std::pair<const char*, int> expected[] = {
      {"a", INT_MAX}, {"b", INT_MIN}, {"c", INT_MAX}, {"d", INT_MIN}, {"e", 2}};
  for (auto [name, value] : expected)
    EXPECT_EQ(n->find(name)->getComponent<Target>()->value, value) << name;
}

// Openings and closings match in number, so the text is valid JSON and depth alone is the reason
// for the refusal.
TEST_F(Templates, ATreeNestedTooDeepIsRefusedNotOverflowed) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  EXPECT_EQ(NodeTemplate::parse(deep, "Deep.json"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Deep.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("nested deeper"), std::string::npos) << errors[0];
}

TEST_F(Templates, SceneFileWithSeveralRootsReplacesTheScene) {
  Node* keep = Node::create("Kept");
  keep->setPersistent(true);
  Node::create("Old");
  auto scene =
      NodeTemplate::parse(R"({"nodes":[{"name":"GameStart"},{"name":"Camera"}]})", "scene");
  ASSERT_TRUE(scene);
  scene->loadAsScene();
  std::vector<std::string> names;
  // The roots are read with no world.step after the load, so "Old" must be gone at once. The
  // persistent node stays in front and the new roots follow in file order.
  for (auto& r : world.roots()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Kept", "GameStart", "Camera"}));
}

}  // namespace
}  // namespace fl
