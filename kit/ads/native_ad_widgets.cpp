/*
 * Handles button clicks on the three ad widgets: each listener logs the button name, then passes
 * its own node and its own click text to one shared function.
 */
#include "kit/ads/native_ad_widgets.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "kit/core/lm_utils.h"

namespace kit {
namespace {
// Shared steps after the widget's own log line of the name.
void handleClick(fl::Node* root, const std::string& name, const char* clickLine) {
  if (name == "BtnClose") {
    // The root is the calling widget's own node, so the listeners log first and make this call
    // their last step; code added after it should not use the widget.
    fl::Node::destroy(root);
    return;
  }
  if (name == "BtnDownLoad" || name == "BtnHideDownLoad") LmUtils::showLog(clickLine);
}
}  // namespace

void NativeBannerAd::OnBtnClickListener(const std::string& name) {
  fl::log::info("NativeBanner btnName >>>" + name);
  handleClick(node(), name, "点击了原生Banner广告");
}

void NativeIconAd::OnBtnClickListener(const std::string& name) {
  fl::log::info("NativeIcon btnName >>>" + name);
  handleClick(node(), name, "点击了原生悬浮ICON广告");
}

void NativeIntersititialAd::OnBtnClickListener(const std::string& name) {
  LmUtils::showLog("NativeIntersititialAd btnName >>>" + name);
  handleClick(node(), name, "点击了原生插屏广告");
}

}  // namespace kit
