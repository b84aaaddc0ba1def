#pragma once
// The result screen: coins, level advance, skin progress and its buttons.
#include "game/screens/ui_base.h"

namespace flushline {

class GameOverUI : public UIBase {
  FL_COMPONENT(GameOverUI)
};

}  // namespace flushline
