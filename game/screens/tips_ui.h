#pragma once
// The tips panel: a short message that plays its animation and hides itself when the
// animation ends (HideTipsUI).
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace fl {
class Text;
class ClipAnimation;
}  // namespace fl

namespace flushline {

class TipsUI : public fl::Component {
  FL_COMPONENT(TipsUI)
  fl::Ref<fl::Text> text;
  fl::Ref<fl::ClipAnimation> animationTex;
  fl::Ref<fl::ClipAnimation> animationBg;

  /// Sets the text, shows the text and background nodes and plays both animations.
  void Show(const std::string& tip);
  void load(const fl::Fields& fields) override;
};

/// Hides the tip's text and background; runs when the tip's text animation ends.
class HideTipsUI : public fl::Component {
  FL_COMPONENT(HideTipsUI)
  fl::Ref<fl::Node> tipTex;
  fl::Ref<fl::Node> tipBg;

  void HideTips();
  void load(const fl::Fields& fields) override;
  void awake() override;
};

}  // namespace flushline
