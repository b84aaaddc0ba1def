/*
 * Turns the pointer's state into button clicks: step() holds a press from the frame it lands until
 * its release. A second system at the render stage records the last frame drawn, which
 * framesDrawn() hands out. pointerOverUi() reads the mark step() leaves in pressFrame_, so it
 * knows of this frame's press only once step() has run.
 */
#include "engine/ui/ui_input.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_tree.h"

namespace fl::ui {

namespace {
Button* buttonAt(Node* hit) {
  return hit ? hit->getComponentInParent<Button>() : nullptr;
}

// Counts the frames drawn: a step has shown the player everything enabled before its render.
class FramesDrawn : public System {
 public:
  void step(const FrameClock& clock) override { drawn = static_cast<long>(clock.frameCount); }
  long drawn = 0;
};
}  // namespace

bool UiInputSystem::tookPressThisFrame() const {
  return pressFrame_ == static_cast<long>(world_.clock().frameCount);
}

bool UiInputSystem::takesPress(const Button& b, double now) const {
  if (!b.interactable() || !b.isActiveAndEnabled() || !b.seen()) return false;
  // A button shown at 10.0 s refuses a press at 10.2 s and takes one at 10.4 s; a negative shown
  // time skips this check.
  if (b.shownAtSeconds() >= 0 && now - b.shownAtSeconds() < kPressGuardSeconds) return false;
  // Pressing the button clicked last is exempt, so quick repeated clicks on it still count.
  bool afterAnotherClick = lastClickSeconds_ >= 0 && lastClicked_.get() != &b;
  return !afterAnotherClick || now - lastClickSeconds_ >= kPressGuardSeconds;
}

void UiInputSystem::step(const FrameClock& clock) {
  // Hit tests below read the rects, so layout must come first.
  layoutAll();
  const PointerState& p = world_.pointer();
  if (p.pressedThisFrame) {
    if (Button* old = pressed_.get()) old->setPressedLook(false);
    pressed_.reset();
    Node* hit = raycast(p.screenPosition);
    // Marked for any target hit, even if no button takes the press, so the world leaves this press
    // alone.
    if (hit) pressFrame_ = static_cast<long>(clock.frameCount);
    Button* b = buttonAt(hit);
    if (b && takesPress(*b, clock.unscaledTime)) {
      pressed_ = b;
      b->setPressedLook(true);
    }
  }
  Button* b = pressed_.get();
  if (!b) return;
  // A button disabled or hidden while held loses the press without a click, even if the release
  // comes this frame.
  if (!b->isActiveAndEnabled()) {
    pressed_.reset();
    return;
  }
  bool over = buttonAt(raycast(p.screenPosition)) == b;
  if (p.releasedThisFrame) {
    b->setPressedLook(false);
    pressed_.reset();
    if (over && b->interactable()) {
      // The press is dropped and the click recorded before click(), so the handler runs with this
      // state settled and `b` is not used after it.
      lastClicked_ = b;
      lastClickSeconds_ = clock.unscaledTime;
      b->click();
    }
  } else {
    b->setPressedLook(over);
  }
}

UiInputSystem& install(World& world) {
  if (auto* s = world.system<UiInputSystem>()) return *s;
  auto* frames = world.addSystem(Stage::Render, std::make_unique<FramesDrawn>());
  // Starting at the current count treats frames before a late install as drawn.
  frames->drawn = static_cast<long>(world.clock().frameCount);
  return *world.addSystem(Stage::Pointer, std::make_unique<UiInputSystem>(world));
}

long framesDrawn() {
  if (!World::exists()) return -1;
  auto* frames = World::current().system<FramesDrawn>();
  return frames ? frames->drawn : -1;
}

bool pointerOverUi(Vec2 screen) {
  if (World::exists())
    if (auto* s = World::current().system<UiInputSystem>(); s && s->tookPressThisFrame())
      return true;
  return raycast(screen) != nullptr;
}

}  // namespace fl::ui
