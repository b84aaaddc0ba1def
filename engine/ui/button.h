#pragma once
// Button: a press target that runs its click handler when pressed and released over it.
//
// The click runs the handler named by onClick (see click_handlers.h), then the listeners added
// in code. A button that is not interactable takes presses (they do not reach what is behind
// it) but never clicks. The graphic on the button's node shows the pressed look (pressedColor
// tint while pressed over it) and the disabled look (disabledColor tint).
//
// A button takes no press before it has been drawn: in the frame it is shown (its screen
// opened by a click of the same frame, or by a press of the same script step) the UI input
// and the UI driver leave it alone, so a double tap or a second click cannot land on a screen
// the player has not seen yet. Code calling click() is not held back. A finger is slower than
// a frame: the pointer's press also waits until the button has been on screen for
// ui::kPressGuardSeconds, and a press that began before the button appeared never clicks it (see
// ui_input.h).
//
// Scene data fields: "onClick" (handler name), "interactable" (true), "pressedColor"
// ([0.78, 0.78, 0.78, 1]), "disabledColor" ([0.78, 0.78, 0.78, 0.5]).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fl {

class Graphic;

class Button : public Component {
  FL_COMPONENT(Button)
 public:
  Button() = default;
  /// Copies keep the handler name and looks, not the listeners added in code.
  Button(const Button& other);

  const std::string& handlerName() const { return handlerName_; }
  void setHandlerName(std::string name) { handlerName_ = std::move(name); }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  /// Runs after the named handler at every click; returns an id for removeListener.
  int addListener(std::function<void()> listener);
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }

  /// Clicks now as if pressed and released over it; false (with an error line naming the
  /// button) when it is inactive, disabled or not interactable. An onClick name that no
  /// component offers logs an error; the listeners still run.
  bool click();

  /// Whether the button has been drawn since it was last enabled (see ui::framesDrawn); always
  /// true in a world without the UI input.
  bool seen() const;
  /// The world clock's unscaled seconds when the button was last enabled; -1 before that, or
  /// in a world without the UI input.
  double shownAtSeconds() const { return shownAtSeconds_; }

  /// Pressed state, set by the UI input: shows the pressed look while `pressed` and `over`.
  void setPressedLook(bool pressedOver);
  bool pressedLook() const { return pressedLook_; }
  /// The graphic that shows the looks: the first on the button's node, or null.
  Graphic* targetGraphic() const;

  void onEnable() override;
  void onDisable() override;
  void load(const Fields& fields) override;
  /// extra["onClick"] and extra["interactable"] ("True"/"False").
  void describe(DumpInfo& info) const override;

 private:
  void applyLook();
  std::string handlerName_;
  bool interactable_ = true;
  bool pressedLook_ = false;
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  long shownAt_ = -1;  // ui::framesDrawn() when last enabled
  double shownAtSeconds_ = -1;
};

}  // namespace fl
