// LmUtils: the toast, a short text on a black bar at the centre of "Canvas" for 3 seconds.
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_utils.h"

namespace kit {

const char* const LmUtils::toastFont = "Fonts/SIMHEI";

fl::Node* LmUtils::showMsg(const std::string& msg) {
  fl::Node* canvas = fl::Node::findActive("Canvas");
  if (!canvas) {
    fl::log::error("Kit toast \"" + msg + "\": no node \"Canvas\"; not shown");
    return nullptr;
  }
  float w = static_cast<float>(fl::application::screenWidth());
  float h = static_cast<float>(fl::application::screenHeight());
  fl::Node* toast = fl::Node::create("Toast", canvas);
  // A 1920x1080 screen gives a bar 1344 wide; a portrait or square screen uses its full width.
  toast->addComponent<fl::RectTransform>()->setSizeDelta({w > h ? w * 0.7f : w, 80});
  toast->addComponent<fl::Image>()->setColor({0, 0, 0, 1});

  fl::Node* line = fl::Node::create("Text", toast);
  line->addComponent<fl::RectTransform>()->setSizeDelta({w, 60});
  auto* text = line->addComponent<fl::Text>();
  text->setText(msg);
  // A missing font resource costs only the chosen font: the error is logged and the toast still
  // appears.
  if (auto file = fl::Resources::filePath(toastFont))
    text->setFont(*file);
  else
    fl::log::error(std::string("Kit toast: no font resource ") + toastFont +
                   "; the default font draws it");
  text->setFontSize(45);
  text->setColor({1, 1, 1, 1});
  text->setAlignment(fl::Text::Alignment::MiddleCenter);

  toast->setLocalPosition({0, 0, 0});
  // The timer callback holds a Ref and tests it before use, because the toast can be destroyed by
  // other code within the 3 seconds, for example along with its canvas. A raw pointer captured
  // here would then dangle.
  fl::Ref<fl::Node> live(toast);
  LmTimer::SetTimeout(3, [live] {
    if (fl::Node* n = live.get()) fl::Node::destroy(n);
  });
  return toast;
}

}  // namespace kit
