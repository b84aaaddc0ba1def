/*
 * Shows a short message and takes it down again. TipsUI sets the text, switches the nodes on and
 * plays their animations; HideTipsUI waits for the text's animation to end and switches its nodes
 * off.
 */
#include "game/screens/tips_ui.h"

#include "engine/anim/clip_animation.h"
#include "engine/core/fields.h"
#include "engine/ui/text.h"

namespace flushline {

void TipsUI::load(const fl::Fields& f) {
  f.getComponent("text", text);
  f.getComponent("animationTex", animationTex);
  f.getComponent("animationBg", animationBg);
}

void TipsUI::Show(const std::string& tip) {
  if (text) text->setText(tip);
  for (auto* anim : {animationTex.get(), animationBg.get()}) {
    if (!anim) continue;
    // Comes before play() because HideTips() leaves its nodes switched off after a tip.
    anim->node()->setActive(true);
    anim->play();
  }
}

void HideTipsUI::load(const fl::Fields& f) {
  f.getNode("tipTex", tipTex);
  f.getNode("tipBg", tipBg);
}

void HideTipsUI::awake() {
  // The tip hides itself when the text's animation has played to its end.
  if (!tipTex) return;
  if (auto* anim = tipTex->getComponent<fl::ClipAnimation>()) {
    fl::Ref<HideTipsUI> self(this);
    // Only the text's animation is listened to, so the background goes with it even if its own
    // clip runs longer.
    anim->onEnd().add([self](const std::string&) {
      if (self) self->HideTips();
    });
  }
}

void HideTipsUI::HideTips() {
  if (tipTex) tipTex->setActive(false);
  if (tipBg) tipBg->setActive(false);
}

}  // namespace flushline
