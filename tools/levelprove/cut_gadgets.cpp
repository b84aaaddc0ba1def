#include "tools/levelprove/cut_gadgets.h"

namespace flushline::levelprove {

std::set<std::string> CutGadgetKinds(const std::vector<std::string>& componentTypes,
                                     const std::string& name) {
  std::set<std::string> kinds;
  bool released = false;  // a spring that a falling body releases is that gadget alone
  for (const std::string& t : componentTypes) {
    if (t == "chiLun_Level28" || t == "level12ChiLun") kinds.insert("gear");
    if (t == "CutObject" || t == "level20StopTurnRight") kinds.insert("turn marker");
    if (t == "Level33_tanHuang") {
      kinds.insert("released spring");
      released = true;
    }
    if (t == "pveLev5_Switch") kinds.insert("switch");
    // The trigger that ends the cutting acts only in the level where the red button ends it
    // too: the button's catch, one mechanism with it.
    if (t == "ObjOnCollider" || t == "RedKuaiMove" || t == "Level34_OnTrier")
      kinds.insert("red button");
  }
  if (name.find("tanHuang") != std::string::npos && !released) kinds.insert("spring");
  if (name == "key") kinds.insert("key");
  if (name == "huaLun") kinds.insert("wheel");
  if (name.rfind("moveKuai", 0) == 0) kinds.insert("moving block");
  if (name.rfind("qianQiu", 0) == 0) kinds.insert("swing");
  // The bars turn beside the markers and only in the level of the markers: one mechanism.
  if (name == "zhuanZis") kinds.insert("turn marker");
  return kinds;
}

}  // namespace flushline::levelprove
