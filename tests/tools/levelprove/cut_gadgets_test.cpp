// The cut levels' gadget vocabulary: a mechanism made of several nodes is one kind of gadget.
#include "tools/levelprove/cut_gadgets.h"

#include <gtest/gtest.h>

namespace flushline::levelprove {
namespace {

struct NodeOf {
  std::vector<std::string> components;
  std::string name;
};

// The kinds of a case are the union over its nodes. A mechanism therefore counts once when each of
// its nodes gives the same kind or none: the crate case has four nodes and yields just "turn
// marker".
TEST(CutGadgets, EachMechanismIsOneKindHoweverManyNodesItTakes) {
  struct Case {
    const char* what;
    std::vector<NodeOf> nodes;
    std::set<std::string> kinds;
  } cases[] = {
      {"the crate carried by markers, the stop and the turning bars",
       {{{"Body2D", "CutObject"}, "upSum"},
        {{"BoxCollider2D", "level20StopTurnRight"}, "stopTurnRight"},
        {{}, "zhuanZis"},
        {{"SpriteRenderer", "BoxCollider2D"}, "zhuanZi_up"}},
       {"turn marker"}},
      {"the turning bars beside a red button",
       {{{}, "zhuanZis"}, {{"Body2D", "ObjOnCollider"}, "redBtn_1"}},
       {"turn marker", "red button"}},
      {"a red button, the red block it releases and its catch that ends the cutting",
       {{{"Body2D", "ObjOnCollider"}, "redBtn_1"},
        {{"RedKuaiMove"}, "redKuai_1"},
        {{"BoxCollider2D", "Level34_OnTrier"}, "onTrier"}},
       {"red button"}},
      {"a spring a falling body releases is not also a plain spring",
       {{{"Body2D", "Level33_tanHuang"}, "tanHuang_1"}},
       {"released spring"}},
      {"a spring fixed on the floor and the key",
       {{{"Body2D"}, "tanHuang_2"}, {{"BoxCollider2D"}, "key"}, {{}, "bangZi"}},
       {"spring", "key"}},
      {"two gears and the moving blocks",
       {{{"chiLun_Level28"}, "chiLun_Shun"},
        {{"chiLun_Level28"}, "chiLun_Ni"},
        {{"BoxCollider2D"}, "moveKuaiLeft"},
        {{"BoxCollider2D"}, "moveKuaiRight"}},
       {"gear", "moving block"}},
      {"grounds and the plank are no gadgets",
       {{{"Body2D", "BoxCollider2D"}, "ground_1"}, {{"Body2D"}, "trapdoor"}},
       {}},
  };
  for (const Case& c : cases) {
    std::set<std::string> kinds;
    for (const NodeOf& node : c.nodes) {
      // Each node is judged by its own components and name, with no sight of its neighbours, so a
      // part of a larger mechanism must be recognised from those two alone.
      std::set<std::string> own = CutGadgetKinds(node.components, node.name);
      // The set drops repeats: two gears and two moving blocks are four nodes but leave two kinds.
      kinds.insert(own.begin(), own.end());
    }
    // Equality fails on an extra kind as well as on a missing one, so a released spring that also
    // gave "spring" would be caught here.
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
}

}  // namespace
}  // namespace flushline::levelprove
