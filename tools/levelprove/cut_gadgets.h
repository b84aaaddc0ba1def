#pragma once
// The cut levels' gadget vocabulary: which kind of gadget or hazard a node of a level stands
// for, told by its components and by the node names the level rules key on. One mechanism is
// one kind, however many nodes and components it takes: the turn markers, the stop that bars a
// turn and the bars turning beside them work only together, so they are all the "turn marker";
// the red button, its red block and the trigger that ends the cutting beside it are the
// "red button".
#include <set>
#include <string>
#include <vector>

namespace flushline::levelprove {

/// The kinds one node adds to its level, from its components' type names and its own name.
std::set<std::string> CutGadgetKinds(const std::vector<std::string>& componentTypes,
                                     const std::string& name);

}  // namespace flushline::levelprove
