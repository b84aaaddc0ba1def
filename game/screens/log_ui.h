#pragma once
// The on-screen log panel: log lines appended to one text, with expand, collapse and clear.
#include <string>

#include "game/screens/ui_base.h"

namespace fl {
class Text;
}

namespace flushline {

class LogUI : public UIBase {
  FL_COMPONENT(LogUI)
  fl::Ref<fl::Text> text;

  LogUI() { linksManagers = false; }
  /// Appends "   " + str.
  void AddLog(const std::string& str);
  /// Shows every child of the text's parent.
  void BtnZhanKai();
  /// Shows only the expand button "btnZhanKai".
  void BtnShouQi();
  void BtnClear();
  void awake() override;
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
