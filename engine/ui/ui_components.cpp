/*
 * Adds the six UI component types to the registry, one call per type, so a further type needs its
 * own line here.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/centred_row.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace fl {

void registerUiComponents() {
  registry::add<Canvas>();
  registry::add<RectTransform>();
  registry::add<Image>();
  registry::add<Text>();
  registry::add<Button>();
  registry::add<CentredRow>();
}

}  // namespace fl
