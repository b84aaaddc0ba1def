// LmUtils: the privacy and more-games widgets, widget placement and the tool forwards.
#include "engine/assets/resources.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/core/lm_tool.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace kit {
namespace {

// An empty path yields null, which the create and show methods treat as "not set".
std::shared_ptr<fl::NodeTemplate> templateField(const fl::Fields& fields, const char* key) {
  std::string path = fields.getString(key);
  return path.empty() ? nullptr : fl::Resources::loadTemplate(path);
}

// Steps shared by both widgets once the record and the switch passed.
void showWidget(const std::shared_ptr<fl::NodeTemplate>& prefab, fl::Ref<fl::Node>& live,
                LmAdParame& adParame, const char* missingLine) {
  // The template is tested before the old widget is destroyed, so a missing template leaves the
  // widget on screen as it was.
  if (!prefab) {
    LmUtils::showLog(missingLine);
    return;
  }
  if (fl::Node* old = live.get()) fl::Node::destroy(old);
  // The parent may still be null at this point; setNodeTransform then looks up "Canvas" and
  // attaches the widget there.
  fl::Node* widget = prefab->instantiate(adParame.parent.get());
  live = widget;
  if (widget) LmUtils::setNodeTransform(widget, adParame);
}

}  // namespace

void LmUtils::load(const fl::Fields& fields) {
  moreGamesWidgetPrefabs = templateField(fields, "moreGamesWidgetPrefabs");
  privacyWidgetPrefabs = templateField(fields, "privacyWidgetPrefabs");
  nativeBannerAdPrefabs = templateField(fields, "nativeBannerAdPrefabs");
  nativeIntersitialAdPrefabs = templateField(fields, "nativeIntersitialAdPrefabs");
  nativeIconAdPrefabs = templateField(fields, "nativeIconAdPrefabs");
}

bool LmUtils::isShowPrivacyWidget() {
  if (!checkCommonIsInit()) return false;
  if (getConfigBooleanValue("is_privacy", false)) return true;
  showLog("warn:用户协议挂件组件不显示！");
  return false;
}

bool LmUtils::isShowMoreGamesWidget() {
  if (!checkCommonIsInit()) return false;
  if (getConfigBooleanValue("is_more_game", false)) return true;
  showLog("warn:更多游戏挂件组件不显示！");
  return false;
}

void LmUtils::showPrivacyWidget(LmAdParame* adParame) {
  showLog("ShowPrivacyWidget #adParame=" + (adParame ? adParame->ToString() : "null"));
  if (!adParame) {
    showLog("erro , 传入节点的参数异常");
    return;
  }
  // This gate comes before any change to the live widget, so a call before server init, or with
  // the switch off, neither replaces nor removes it.
  if (!isShowPrivacyWidget()) return;
  // Without a kit component the template counts as null, and showWidget logs the missing-template
  // line instead of crashing.
  LmUtils* kit = instance.get();
  showWidget(kit ? kit->privacyWidgetPrefabs : nullptr, _privacyWidget, *adParame,
             "erro , 隐私协议挂件预制体不存在！");
}

void LmUtils::hidePrivacyWidget() {
  if (fl::Node* w = _privacyWidget.get()) fl::Node::destroy(w);
  _privacyWidget.reset();
}

void LmUtils::showMoreGamesWidget(LmAdParame* adParame) {
  showLog("showMoreGamesWidget #adParame=" + (adParame ? adParame->ToString() : "null"));
  if (!adParame) {
    showLog("erro , 传入节点的参数异常");
    return;
  }
  if (!isShowMoreGamesWidget()) return;
  LmUtils* kit = instance.get();
  showWidget(kit ? kit->moreGamesWidgetPrefabs : nullptr, _moreGamesWidget, *adParame,
             "erro , 更多游戏挂件预制体不存在！");
}

void LmUtils::hideMoreGamesWidget() {
  showLog("warn:隐藏更多游戏挂件！");
  if (fl::Node* w = _moreGamesWidget.get()) fl::Node::destroy(w);
  _moreGamesWidget.reset();
}

void LmUtils::setNodeTransform(fl::Node* node, LmAdParame& adParame) {
  if (!node) return;
  // The parent found is stored in the caller's record, so a later placement with that record
  // reuses it.
  if (!adParame.parent) adParame.parent = fl::Node::findActive("Canvas");
  fl::Node* parent = adParame.parent.get();
  if (!parent) {
    fl::log::error("Kit widget placement: no node \"Canvas\"; " + node->name() + " left in place");
    return;
  }
  node->setParent(parent, false);
  fl::Vec2 ps = fl::RectTransform::rectOf(*parent).size;
  fl::Vec2 ns = fl::RectTransform::rectOf(*node).size;
  float s = adParame.scale;
  // A negative offset means unset, while 0 is a real value that sits flush with the edge. With a
  // parent 1920 high, a node 100 high, scale 2 and top 30, y is 960 - 100 - 30 = 830; bottom 30
  // gives -830.
  float y = 0;
  if (adParame.top >= 0)
    y = ps.y * 0.5f - ns.y * s * 0.5f - adParame.top;
  else if (adParame.bottom >= 0)
    y = -(ps.y * 0.5f - ns.y * s * 0.5f - adParame.bottom);
  // The same rule across: parent width 1080, node width 100, scale 2 and left 20 give 20 + (100 -
  // 540) = -420; right 20 gives 420.
  float x = 0;
  if (adParame.left >= 0)
    x = adParame.left + (ns.x * s * 0.5f - ps.x * 0.5f);
  else if (adParame.right >= 0)
    x = ps.x * 0.5f - ns.x * s * 0.5f - adParame.right;
  node->setLocalScale({s, s, s});
  node->setLocalPosition({x, y, 0});
}

void LmUtils::vibrate(VibrateType vibrateType) {
  // A request made while there is no tool is dropped without a log line.
  if (lmTool) lmTool->vibrate(vibrateType);
}

void LmUtils::exitGame() {
  if (lmTool) lmTool->exitGame();
}

void LmUtils::showLmRealNameAuthPanel() {
  if (!currentPlatformProfile().realNamePanel) {
    showLog("当前平台不显示实名弹窗！");
    return;
  }
  // A missing key reads as 0 and so lets the panel through; a value such as -1 turns it off.
  if (getConfigIntValue("lm_game_real_name", 0) < 0) {
    showLog("服务器配置不显示实名弹窗！");
    return;
  }
  if (lmTool) lmTool->showLmRealNameAuthPanel();
}

}  // namespace kit
