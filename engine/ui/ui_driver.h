#pragma once
// Clicking buttons without a pointer, for scripted (headless) runs.
#include <string>
#include <string_view>

namespace fl::ui {

struct UiActionResult {
  bool ok = false;
  /// Why it failed ("" on success).
  std::string error;
  explicit operator bool() const { return ok; }
};

/// Clicks the Button on the active node at that path (Node::findActive); fails when there is no
/// such node, it has no Button, or the button cannot click (also when it was shown since the
/// last drawn frame: see Button::seen).
UiActionResult clickButton(std::string_view path);
/// Clicks the one active, enabled Button whose onClick handler name is `handler`; fails when
/// there is none or several (the error names their paths), or it is not interactable or not
/// seen yet.
UiActionResult pressHandler(std::string_view handler);

}  // namespace fl::ui
