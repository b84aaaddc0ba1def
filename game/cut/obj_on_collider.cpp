/*
 * Sets a node's body type on enable and on contact with an "upSum" node, and lets red buttons
 * start a numbered red block. A contact handles the body first; then, only for a node named with
 * "redBtn", it runs SwitchFun and, in level 34, ends the cutting phase.
 */
#include "game/cut/obj_on_collider.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "game/cut/cut_context.h"
#include "game/cut/cut_level_table.h"
#include "game/cut/pve_game_control.h"
#include "game/cut/red_kuai_move.h"

namespace flushline {

namespace {
bool contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

// Accepts a type name or a number from 0 to 2, which is cast straight to BodyType and so relies on
// the enum's order. A missing key keeps `def` silently; another value keeps it with an error line.
fl::BodyType readType(const fl::Fields& f, const char* key, fl::BodyType def) {
  if (!f.has(key)) return def;
  std::string s = f.getString(key, "");
  if (s == "Dynamic") return fl::BodyType::Dynamic;
  if (s == "Kinematic") return fl::BodyType::Kinematic;
  if (s == "Static") return fl::BodyType::Static;
  int v = f.getInt(key, -1);
  if (v >= 0 && v <= 2) return fl::BodyType(v);
  fl::log::error(std::string("ObjOnCollider: ") + key + " is not a body type.");
  return def;
}
}  // namespace

void ObjOnCollider::load(const fl::Fields& f) {
  startRigidbodyType = readType(f, "startRigidbodyType", startRigidbodyType);
  collEnterRigidbodyType = readType(f, "collEnterRigidbodyType", collEnterRigidbodyType);
}

void ObjOnCollider::onEnable() {
  rigidbody = getComponent<fl::Body2D>();
  if (rigidbody) rigidbody->setBodyType(startRigidbodyType);
}

void ObjOnCollider::onCollisionEnter(fl::Node* other) {
  if (!other) return;
  const std::string& theirs = other->name();
  if (contains(theirs, "upSum") && rigidbody) rigidbody->setBodyType(collEnterRigidbodyType);
  if (!contains(node()->name(), "redBtn")) return;
  if (!contains(theirs, "upSum") && !contains(theirs, "character")) return;
  SwitchFun();
  if (CurrentOriginLev() != 34) return;
  PvEGameControl* control = CurrentPvEGameControl();
  // Zero cuts left means the phase is already over; a second FinishCut would play the sound and
  // schedule the walk again.
  if (!control || control->remainCutTime == 0) return;
  control->remainCutTime = 0;
  control->FinishCut();
}

void ObjOnCollider::SwitchFun() {
  std::vector<std::string> parts = SplitName(node()->name());
  std::optional<int> number = parts.size() > 1 ? fl::parseWhole(parts[1]) : std::nullopt;
  if (!number) {
    fl::log::error("Red button " + node()->name() + " carries no number.");
    return;
  }
  int n = *number;
  // For "redBtn_2" the search starts two levels up and looks for "redKuais/redKuai_2", so the
  // buttons' parent and "redKuais" must be siblings.
  fl::Node* grand = node()->parent() ? node()->parent()->parent() : nullptr;
  std::string path = "redKuais/redKuai_" + std::to_string(n);
  fl::Node* block = grand ? grand->find(path) : nullptr;
  auto* move = block ? block->getComponent<RedKuaiMove>() : nullptr;
  if (!move) {
    fl::log::error("Red button " + node()->name() + " finds no RedKuaiMove at " + path + ".");
    return;
  }
  move->setEnabled(true);
}

}  // namespace flushline
