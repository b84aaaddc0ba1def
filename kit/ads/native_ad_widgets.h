#pragma once
// The editor's stand-in ad widgets. A click on "BtnClose" removes the widget's own root node;
// "BtnDownLoad" and "BtnHideDownLoad" only log the ad click; other buttons do nothing.
#include "kit/core/kit_widget.h"

namespace kit {

class NativeBannerAd final : public KitWidget {
  FL_COMPONENT(NativeBannerAd)
 public:
  void OnBtnClickListener(const std::string& name) override;
};

class NativeIconAd final : public KitWidget {
  FL_COMPONENT(NativeIconAd)
 public:
  void OnBtnClickListener(const std::string& name) override;
};

class NativeIntersititialAd final : public KitWidget {
  FL_COMPONENT(NativeIntersititialAd)
 public:
  void OnBtnClickListener(const std::string& name) override;
};

}  // namespace kit
