#pragma once
// The daily sign-in screen: seven days of coin rewards, one a calendar day.
#include "game/screens/ui_base.h"

namespace flushline {

class SignUI : public UIBase {
  FL_COMPONENT(SignUI)
  /// Opened by the main menu by itself (it returns to the menu when closed).
  bool isAutoOpen = false;
};

}  // namespace flushline
