#pragma once
// KitWidget: the base of the kit's clickable widgets. When it awakes it wires every button of
// its subtree to OnBtnClickListener with the pressed button's node name, so templates need no
// handler names ("BtnClose", "BtnDownLoad", "BtnHideDownLoad" are the names the ad widgets read).
// It speaks the player's language: a picture with words may have an English form "<name>_en",
// which it shows instead when the player does not read Chinese.
#include <string>

#include "engine/core/component.h"

namespace kit {

class KitWidget : public fl::Component {
 public:
  void awake() override;
  /// The click of the button named `name` inside the widget.
  virtual void OnBtnClickListener(const std::string& name) = 0;
};

/// The more-games widget: a click opens the platform's more-games page.
class MoreGameWidget final : public KitWidget {
  FL_COMPONENT(MoreGameWidget)
 public:
  void OnBtnClickListener(const std::string& name) override;
};

/// The privacy widget: a click opens the platform's privacy agreement.
class PrivacyWidget final : public KitWidget {
  FL_COMPONENT(PrivacyWidget)
 public:
  void OnBtnClickListener(const std::string& name) override;
};

/// Registers every kit component type for scene data.
void registerKitComponents();

}  // namespace kit
