/*
 * Runs a button's clicks and keeps its graphic's tint in step with its state. A click calls the
 * named handler first, then the listeners. Changes to the interactable or pressed state go through
 * applyLook(), which picks one tint from the flags. onEnable() notes the drawn-frame count that
 * seen() later compares against.
 */
#include "engine/ui/button.h"

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_input.h"

namespace fl {

// The pressed look, listener ids and shown times start afresh in the copy.
Button::Button(const Button& o)
    : Component(o),
      handlerName_(o.handlerName_),
      interactable_(o.interactable_),
      pressedColor_(o.pressedColor_),
      disabledColor_(o.disabledColor_) {}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Dropped here so that making the button interactable again does not bring back an old press.
  if (!on) pressedLook_ = false;
  applyLook();
}

int Button::addListener(std::function<void()> listener) {
  // Ids count up from 1 and are not handed out again after a removal, so removing an old id cannot
  // hit a newer listener.
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool Button::click() {
  std::string where = node() ? node()->path() : std::string("?");
  if (!isActiveAndEnabled() || !interactable_) {
    log::error("Button '" + where +
               "' cannot click: " + (!interactable_ ? "not interactable" : "inactive or disabled"));
    return false;
  }
  if (!handlerName_.empty()) {
    if (const ui::ClickHandler* h = ui::findClickHandler(*node(), handlerName_)) {
      ui::ClickHandler copy = *h;  // the handler may replace itself
      copy();
    } else {
      log::error("Button '" + where + "': no component on it or above offers '" + handlerName_ +
                 "'");
    }
  }
  // Because of the copy, a listener removed during this click still runs once more, and one added
  // waits for the next click.
  auto listeners = listeners_;  // listeners may add or remove listeners
  for (auto& [id, fn] : listeners)
    if (fn) fn();
  return true;
}

void Button::setPressedLook(bool pressedOver) {
  pressedLook_ = pressedOver && interactable_;
  applyLook();
}

Graphic* Button::targetGraphic() const {
  return node() ? node()->getComponent<Graphic>() : nullptr;
}

void Button::applyLook() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // The order matters: an inactive button shows no tint whatever its flags, and the disabled look
  // wins over the pressed one.
  if (!isActiveAndEnabled())
    g->setStateTint({1, 1, 1, 1});
  else if (!interactable_)
    g->setStateTint(disabledColor_);
  else if (pressedLook_)
    g->setStateTint(pressedColor_);
  else
    g->setStateTint({1, 1, 1, 1});
}

void Button::onEnable() {
  // A negative count means there is no UI input to wait for: the time stays -1 and seen() is true
  // at once.
  shownAt_ = ui::framesDrawn();
  shownAtSeconds_ = shownAt_ < 0 ? -1 : World::current().clock().unscaledTime;
  applyLook();
}

bool Button::seen() const {
  // Strictly greater: enabled at count 12, the button is unseen until the count reaches 13.
  return shownAt_ < 0 || ui::framesDrawn() > shownAt_;
}

void Button::onDisable() {
  pressedLook_ = false;
  if (Graphic* g = targetGraphic()) g->setStateTint({1, 1, 1, 1});
}

void Button::load(const Fields& fields) {
  // Current values serve as defaults, so a field left out of the data changes nothing.
  handlerName_ = fields.getString("onClick", handlerName_);
  interactable_ = fields.getBool("interactable", interactable_);
  pressedColor_ = fields.getColor("pressedColor", pressedColor_);
  disabledColor_ = fields.getColor("disabledColor", disabledColor_);
}

void Button::describe(DumpInfo& info) const {
  if (!handlerName_.empty()) info.extra["onClick"] = handlerName_;
  info.extra["interactable"] = interactable_ ? "True" : "False";
}

}  // namespace fl
