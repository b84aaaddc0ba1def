// LmUtils: the editor's banner, interstitial and icon widgets.
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/ui/rect_transform.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/ads/native_ad_widgets.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"

namespace kit {
namespace {

// Instantiates `prefab` into `live` (destroying the previous one) under "Canvas".
fl::Node* replaceUnderCanvas(const std::shared_ptr<fl::NodeTemplate>& prefab,
                             fl::Ref<fl::Node>& live) {
  // The template is dereferenced without a check, so callers must test it first. The previous
  // widget goes before the new one is made, so the slot tracks one widget at a time.
  if (fl::Node* old = live.get()) fl::Node::destroy(old);
  fl::Node* widget = prefab->instantiate();
  live = widget;
  // `live` has already been overwritten here, so a failed instantiation leaves the slot empty
  // rather than pointing at the destroyed widget.
  if (!widget) return nullptr;
  if (fl::Node* canvas = fl::Node::findActive("Canvas"))
    widget->setParent(canvas, false);
  else
    fl::log::error("Editor ad widget " + widget->name() + ": no node \"Canvas\"");
  return widget;
}

}  // namespace

// Both divisions are whole-number ones: portrait widths 1080 to 2159 give 1, 2160 gives 2 and 720
// gives 0, while 1920x1080 gives 0.7 and 1280x720 gives 0. A square screen counts as portrait.
float LmUtils::screenRatio(int width, int height) {
  if (height < width) return static_cast<float>(width / 1920) * 0.7f;
  return static_cast<float>(width / 1080);
}

NativeBannerAd* LmUtils::createNativeBanner() {
  showLog("[createNativeBanner]");
  if (!nativeBannerAdPrefabs) {
    showLog("原生Banner预制体不存在！");
    return nullptr;
  }
  fl::Node* widget = replaceUnderCanvas(nativeBannerAdPrefabs, _nativeBannerAd);
  if (!widget) return nullptr;
  int w = fl::application::screenWidth(), h = fl::application::screenHeight();
  float ratio = screenRatio(w, h);
  // A ratio of 0 would shrink the widget to nothing, so small screens fall back to scale 1.
  float scale = ratio > 0 ? ratio : 1;
  showLog("ratio=" + textForm(ratio) + " Screen.width=" + std::to_string(w) +
          " Screen.height=" + std::to_string(h));
  widget->setLocalScale({scale, scale, scale});
  // Without a "Canvas" the widget may have no parent; the height then counts as 0 instead of
  // dereferencing null.
  float canvasHeight = widget->parent() ? fl::RectTransform::rectOf(*widget->parent()).size.y : 0;
  // With a canvas 1920 high and a banner 200 high at scale 1, y becomes -(960 - 100) = -860.
  float bannerHeight = fl::RectTransform::rectOf(*widget).size.y;
  // The banner's lower edge rests on the canvas's: it is placed by its scaled height, so on a
  // screen narrower than the design width (ratio 0, drawn at scale 1) it stays whole on screen
  // with its close button in reach.
  widget->setLocalPosition({0, -(canvasHeight * 0.5f - scale * bannerHeight * 0.5f), 0});
  return widget->getComponent<NativeBannerAd>();
}

void LmUtils::destroyBanner() {
  if (fl::Node* b = _nativeBannerAd.get()) fl::Node::destroy(b);
  _nativeBannerAd.reset();
}

NativeIntersititialAd* LmUtils::createNativeIntersitial() {
  showLog("[createNativeIntersitial]");
  if (!nativeIntersitialAdPrefabs) {
    showLog("原生插屏预制体不存在！");
    return nullptr;
  }
  fl::Node* widget = replaceUnderCanvas(nativeIntersitialAdPrefabs, _nativeIntersitialAd);
  if (!widget) return nullptr;
  float ratio = screenRatio(fl::application::screenWidth(), fl::application::screenHeight());
  float scale = ratio > 0 ? ratio : 1;
  widget->setLocalScale({scale, scale, scale});
  widget->setLocalPosition({0, 0, 0});
  return widget->getComponent<NativeIntersititialAd>();
}

// The record is taken by value because setNodeTransform writes the parent it finds into it; the
// caller's record stays unchanged.
NativeIconAd* LmUtils::createNativeIcon(LmAdParame record) {
  if (!nativeIconAdPrefabs) return nullptr;
  // replaceUnderCanvas is not used here, since setNodeTransform picks the parent and the icon may
  // belong under another node.
  if (fl::Node* old = _nativeIconAd.get()) fl::Node::destroy(old);
  fl::Node* widget = nativeIconAdPrefabs->instantiate();
  _nativeIconAd = widget;
  if (!widget) return nullptr;
  setNodeTransform(widget, record);
  return widget->getComponent<NativeIconAd>();
}

void LmUtils::destroyNativeIcon() {
  if (fl::Node* i = _nativeIconAd.get()) fl::Node::destroy(i);
  _nativeIconAd.reset();
}

}  // namespace kit
