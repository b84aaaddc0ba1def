#pragma once
// The UI's pointer input: a System at Stage::Pointer that gives presses to buttons.
//
// A press goes to the topmost raycast target under the pointer and from there to the nearest
// Button at or above it; releasing over the same button clicks it. A button shown since the
// last drawn frame takes no press (the press still belongs to the UI, see Button::seen). A press on
// any raycast target belongs to the UI: pointerOverUi() tells the world's pointer handling to leave
// it.
//
// A double tap must not run through what its first tap opened: a press goes to no button that
// was shown less than kPressGuardSeconds ago, nor, within kPressGuardSeconds of a click, to
// another button than the one clicked (a popup closed by the first tap uncovers the buttons
// behind it without showing them anew). Such a press also belongs to the UI. Unscaled seconds
// of the world clock: real time in the window, 1/60 s a frame headless. Script clicks and code
// calling Button::click() are not held back.
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace fl {
class Button;
}

namespace fl::ui {

/// How long a button must have been on screen, and how long after a click another button must
/// wait, before the pointer's press reaches it: longer than a quick double tap's gap.
inline constexpr double kPressGuardSeconds = 0.3;

class UiInputSystem : public System {
 public:
  explicit UiInputSystem(World& world) : world_(world) {}
  void step(const FrameClock& clock) override;
  /// Whether a press made now may go to `button` (see kPressGuardSeconds).
  bool takesPress(const Button& button, double now) const;
  /// The button holding the current press, or null.
  Button* pressedButton() const { return pressed_.get(); }
  /// True when the UI took a press during the current frame.
  bool tookPressThisFrame() const;

 private:
  World& world_;
  Ref<Button> pressed_;
  long pressFrame_ = -1;
  Ref<Button> lastClicked_;
  double lastClickSeconds_ = -1;
};

/// Adds the UI input system to the world once (at Stage::Pointer), with the count of drawn
/// frames (at Stage::Render), and returns it.
UiInputSystem& install(World& world);

/// How many frames of the current world have been drawn (steps completed up to their render
/// stage); -1 when the world has no UI input installed (or there is no world).
long framesDrawn();

/// True when the UI takes the pointer at that screen position (pixels, origin bottom left): a
/// raycast target is there, or the UI took this frame's press. For the world's pointer
/// handling (ColliderPointerSystem::setPointerOverUi).
bool pointerOverUi(Vec2 screen);

}  // namespace fl::ui
