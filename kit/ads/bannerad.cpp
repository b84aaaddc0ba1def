/*
 * Ties ad requests to a node being enabled or disabled; each request goes to the shared ad manager
 * for location pos, and is dropped while there is no manager.
 */
#include "kit/ads/bannerad.h"

#include "engine/core/fields.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/core/lm_utils.h"

namespace kit {

void bannerad::onEnable() {
  if (LmUtils::adManager) LmUtils::adManager->showBannerAd(pos);
}

void bannerad::onDisable() {
  if (LmUtils::adManager) LmUtils::adManager->hideBannerAd();
}

void bannerad::load(const fl::Fields& fields) {
  pos = fields.getInt("pos", pos);
}

void insterad::onEnable() {
  if (LmUtils::adManager) LmUtils::adManager->showIntersititialAd(pos);
}

void insterad::load(const fl::Fields& fields) {
  pos = fields.getInt("pos", pos);
}

}  // namespace kit
