/*
 * Finds a button by node path or by handler name, checks that it may be clicked and calls click()
 * on it directly, with no pointer position or raycast involved. Both entry points stop at the
 * first check that fails, and fail() turns the reason into a log line as well as the returned
 * error.
 */
#include "engine/ui/ui_driver.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace fl::ui {

namespace {
// Logs before moving, since the move may leave `why` empty.
UiActionResult fail(std::string why) {
  log::error(why);
  return {false, std::move(why)};
}
}  // namespace

UiActionResult clickButton(std::string_view path) {
  Node* n = Node::findActive(path);
  if (!n) return fail("Click: no active node at '" + std::string(path) + "'");
  Button* b = n->getComponent<Button>();
  if (!b) return fail("Click: '" + std::string(path) + "' has no Button");
  if (!b->enabled()) return fail("Click: the Button on '" + std::string(path) + "' is disabled");
  if (!b->interactable())
    return fail("Click: the Button on '" + std::string(path) + "' is not interactable");
  if (!b->seen())
    return fail("Click: '" + std::string(path) + "' was shown this frame; the press does nothing");
  b->click();
  return {true, {}};
}

UiActionResult pressHandler(std::string_view handler) {
  // Matches are gathered first and clicked after the walk, so a handler that changes the node tree
  // cannot disturb it, and a second match is noticed before anything runs.
  std::vector<Button*> found;
  if (World::exists())
    World::current().forEachNode([&](Node* n) {
      if (!n->activeInHierarchy()) return;
      for (Button* b : n->getComponents<Button>())
        if (b->enabled() && b->handlerName() == handler) found.push_back(b);
    });
  if (found.empty()) return fail("Press: no active button runs '" + std::string(handler) + "'");
  if (found.size() > 1) {
    std::string paths;
    for (Button* b : found) paths += (paths.empty() ? "" : ", ") + b->node()->path();
    return fail("Press: several active buttons run '" + std::string(handler) + "': " + paths);
  }
  if (!found[0]->interactable())
    return fail("Press: the button '" + found[0]->node()->path() + "' running '" +
                std::string(handler) + "' is not interactable");
  if (!found[0]->seen())
    return fail("Press: the button '" + found[0]->node()->path() + "' running '" +
                std::string(handler) + "' was shown this frame; the press does nothing");
  found[0]->click();
  return {true, {}};
}

}  // namespace fl::ui
