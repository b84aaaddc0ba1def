#pragma once
// The in-game screen: the level being played, its number, hint, restart, skip and back.
#include "game/screens/ui_base.h"

namespace flushline {

class GameUI : public UIBase {
  FL_COMPONENT(GameUI)
};

}  // namespace flushline
