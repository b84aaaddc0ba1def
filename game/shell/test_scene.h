#pragma once
// TestScene: a scene of its own for trying the kit's more-games widget. When it awakes it shows
// the widget under its own node (left 0, top 400, scale 0.8); its button handler
// "onBtnClickListener" reloads the first scene through firstSceneLoader.
#include <functional>

#include "engine/core/component.h"

namespace flushline {

class TestScene final : public fl::Component {
  FL_COMPONENT(TestScene)
 public:
  void awake() override;
  /// Reloads the first scene; logs and does nothing when no loader is set.
  void onBtnClickListener();

  /// Loads the app's first scene (set by the app). It runs after the current frame's click,
  /// so the scene is replaced from outside the handler.
  static std::function<void()> firstSceneLoader;
};

}  // namespace flushline
