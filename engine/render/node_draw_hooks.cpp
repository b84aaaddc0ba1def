/*
 * Keeps one process-wide list of hooks, called in the order they were added, each only for its own
 * draw space.
 */
#include "engine/render/node_draw_hooks.h"

#include <algorithm>

namespace fl::draw_hooks {

namespace {
struct Entry {
  int id;
  DrawSpace space;
  NodeDrawHook hook;
};
std::vector<Entry>& hooks() {
  // Built on first use, so a hook added during static initialisation finds a constructed list.
  static std::vector<Entry> list;
  return list;
}
int g_nextId = 1;
}  // namespace

int add(DrawSpace space, NodeDrawHook hook) {
  hooks().push_back({g_nextId, space, std::move(hook)});
  return g_nextId++;
}

void remove(int id) {
  std::erase_if(hooks(), [id](const Entry& e) { return e.id == id; });
}

bool collect(DrawSpace space, const Node& node, NodeDrawing& out) {
  // `out` may already hold drawings, so growth is measured rather than emptiness.
  size_t before = out.items.size(), linesBefore = out.lines.size();
  for (auto& e : hooks())
    if (e.space == space && e.hook) e.hook(node, out);
  return out.items.size() > before || out.lines.size() > linesBefore;
}

bool any(DrawSpace space) {
  return std::any_of(hooks().begin(), hooks().end(),
                     [space](const Entry& e) { return e.space == space; });
}

}  // namespace fl::draw_hooks
