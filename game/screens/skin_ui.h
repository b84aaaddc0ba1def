#pragma once
// The skin shop: character and toilet skins bought with coins or unlocked by videos.
#include "game/screens/ui_base.h"

namespace flushline {

class SkinUI : public UIBase {
  FL_COMPONENT(SkinUI)
};

}  // namespace flushline
