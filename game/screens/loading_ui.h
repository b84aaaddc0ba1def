#pragma once
// The loading screen: a bar that fills in steps and then opens the main menu (or runs the
// finish callback). No flow of the game opens it; a scene set-up may start with it active.
#include <functional>

#include "game/screens/ui_base.h"

namespace fl {
class Image;
}

namespace flushline {

class LoadingUI : public UIBase {
  FL_COMPONENT(LoadingUI)
  fl::Ref<fl::Image> progress;
  float curProgress = 0;
  float time = 0;
  fl::Ref<fl::Node> chara;
  std::function<void()> onFinish;

  void onEnable() override;
  void update() override;
  void loadFinish();
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
