/*
 * Appends messages to one text and switches the children of that text's parent on or off to expand
 * or collapse the panel, which starts collapsed.
 */
#include "game/screens/log_ui.h"

#include "engine/core/fields.h"
#include "engine/ui/text.h"

namespace flushline {

void LogUI::load(const fl::Fields& f) {
  f.getComponent("text", text);
}

void LogUI::awake() {
  bindButton("BtnZhanKai", [this] { BtnZhanKai(); });
  bindButton("BtnShouQi", [this] { BtnShouQi(); });
  bindButton("BtnClear", [this] { BtnClear(); });
  BtnShouQi();
}

void LogUI::AddLog(const std::string& str) {
  if (text) text->setText(text->text() + "   " + str);
}

void LogUI::BtnZhanKai() {
  fl::Node* panel = text ? text->node()->parent() : nullptr;
  if (!panel) return;
  for (size_t i = 0; i < panel->childCount(); ++i) panel->child(i)->setActive(true);
}

// The text is a child of the same panel, so collapsing covers it too; AddLog does not check for
// this and goes on appending.
void LogUI::BtnShouQi() {
  fl::Node* panel = text ? text->node()->parent() : nullptr;
  if (!panel) return;
  for (size_t i = 0; i < panel->childCount(); ++i)
    panel->child(i)->setActive(panel->child(i)->name() == "btnZhanKai");
}

void LogUI::BtnClear() {
  if (text) text->setText("");
}

}  // namespace flushline
