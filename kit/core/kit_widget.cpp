/*
 * Sets up clickable widgets when they awake and passes their clicks on to the kit's tool object. A
 * base class swaps pictures for their English forms and wires the buttons; the simple widgets here
 * only answer the click. The component types are also registered here.
 */
#include "kit/core/kit_widget.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/platform/application.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kit/ads/bannerad.h"
#include "kit/ads/native_ad_widgets.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_tool.h"
#include "kit/core/lm_utils.h"

namespace kit {

void KitWidget::awake() {
  if (!fl::application::playerLanguageIsChinese()) {
    const fl::SpriteLibrary& library = fl::SpriteLibrary::global();
    // A picture "play" becomes "play_en" only if the library has that sprite; otherwise it keeps
    // the one it has.
    for (fl::Image* image : node()->getComponentsInChildren<fl::Image>(true))
      if (std::string english = image->spriteName() + "_en"; library.has(english))
        image->setSprite(english);
  }
  for (fl::Button* button : node()->getComponentsInChildren<fl::Button>(true)) {
    // The listener can outlive the widget, so it holds a Ref and does nothing once the widget is
    // gone. The name is copied now, so renaming the node later doesn't change what the handler
    // gets.
    fl::Ref<KitWidget> self(this);
    std::string name = button->node()->name();
    button->addListener([self, name] {
      if (KitWidget* widget = self.get()) widget->OnBtnClickListener(name);
    });
  }
}

// The name is ignored, so any button in the widget acts the same; without a tool object the click
// does nothing.
void MoreGameWidget::OnBtnClickListener(const std::string&) {
  if (LmUtils::lmTool) LmUtils::lmTool->jumpMoreGame();
}

void PrivacyWidget::OnBtnClickListener(const std::string&) {
  if (LmUtils::lmTool) LmUtils::lmTool->jumpPravicy();
}

void registerKitComponents() {
  fl::registry::add<LmUtils>();
  fl::registry::add<LmTimer>();
  fl::registry::add<MoreGameWidget>();
  fl::registry::add<PrivacyWidget>();
  fl::registry::add<NativeBannerAd>();
  fl::registry::add<NativeIconAd>();
  fl::registry::add<NativeIntersititialAd>();
  fl::registry::add<bannerad>();
  fl::registry::add<insterad>();
}

}  // namespace kit
