/*
 * Records lifecycle calls as "label.callback" lines in one shared list, so a test can compare the
 * order of calls across components.
 */
#pragma once
// A component that writes every lifecycle call it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace fl::test {

// The static inside an inline function is one list for the whole program; users clear it
// themselves.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
  FL_COMPONENT(Recorder)
  std::string label = "r";
  void awake() override { journal().push_back(label + ".awake"); }
  void onEnable() override { journal().push_back(label + ".onEnable"); }
  void start() override { journal().push_back(label + ".start"); }
  void update() override { journal().push_back(label + ".update"); }
  void onDisable() override { journal().push_back(label + ".onDisable"); }
  void onDestroy() override { journal().push_back(label + ".onDestroy"); }
  void onApplicationPause(bool p) override {
    journal().push_back(label + (p ? ".pause" : ".resume"));
  }
};

// The label is set before attach, which may run awake at once. The node owns the component; the
// returned pointer only borrows it.
inline Recorder* addRecorder(Node* n, std::string label) {
  auto* r = new Recorder();
  r->label = std::move(label);
  n->attach(std::unique_ptr<Component>(r));
  return r;
}

}  // namespace fl::test
