/*
 * Runs the daily sign-in from two stored values, the count of days collected and the date text of
 * the last sign-in. Enabling the screen draws the day marks and the coin total, then asks for ads.
 * Both reward buttons end in sign(), which checks that a sign-in is due, pays, stores and redraws;
 * the double one gets there through a rewarded video.
 */
#include "game/screens/sign_ui.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/data/sign_date.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "kit/ads/lm_ad_location.h"

namespace flushline {

const char* SignUI::ReceivedTip(Language l) {
  return l == Language::Chinese ? "金币领取成功" : "received success";
}

void SignUI::load(const fl::Fields& f) {
  f.getComponent("goldCoinsTex", goldCoinsTex);
  f.getNodes("dayNodes", dayNodes);
  f.getNode("btnSigns", btnSigns);
  f.getNodes("languageImgObjs", languageImgObjs);
}

void SignUI::awake() {
  UIBase::awake();
  bindButton("BtnSign", [this] { BtnSign(); });
  bindButton("BtnDoubleSign", [this] { BtnDoubleSign(); });
  bindButton("BtnBack", [this] { BtnBack(); });
  initLanguageImg(languageImgObjs, Const::signUI);
}

void SignUI::onEnable() {
  setUI();
  showCoins();
  ShowScreenAds(kit::LmAdLocation::Level, {"isInterstitial_Sign"});
}

bool SignUI::signedToday() const {
  return dataManager && dataManager->LastSignTime() == TodayDateText();
}

void SignUI::showCoins() {
  if (goldCoinsTex && dataManager)
    goldCoinsTex->setText(std::to_string(dataManager->OwnGoldCoins()));
}

void SignUI::setUI() {
  if (!dataManager) return;
  bool today = signedToday();
  int days = dataManager->HasSignDays();
  // With 2 days collected and none today, d is 3: days 1 and 2 are marked and day 3 is
  // highlighted. Once day 3 is collected d stays 3, so the highlight does not move on to tomorrow.
  // On a later date after all seven, d is 8: nothing is highlighted and every day is marked.
  int d = today ? days : days + 1;
  for (size_t i = 0; i < dayNodes.size(); ++i) {
    fl::Node* day = dayNodes[i].get();
    if (!day) continue;
    int k = static_cast<int>(i) + 1;
    if (fl::Node* n = day->find("curBg")) n->setActive(k == d);
    if (fl::Node* n = day->find("HasGet")) n->setActive(k < d || (k == d && today));
  }
  if (btnSigns) btnSigns->setActive(days < 7 && !today);
}

bool SignUI::signDue() const {
  if (!dataManager) return false;
  int days = dataManager->HasSignDays();
  if (days >= 0 && days < 7 && !signedToday()) return true;
  fl::log::error("SignUI: no sign-in is due (" + std::to_string(days) +
                 " days collected, the last on '" + dataManager->LastSignTime() + "')");
  return false;
}

void SignUI::sign(int multiple) {
  if (!signDue()) return;
  int days = dataManager->HasSignDays();
  {
    fl::StoredSettings::Transaction signIn;  // paid, counted and dated together
    // signDue() has limited days to 0..6, so the index stays within 1..7. With 2 days collected
    // and a doubled reward this pays coins[3] * 2 = 1600.
    dataManager->AddGoldCoins(coins[days + 1] * multiple);
    dataManager->HasSignDays(days + 1);
    dataManager->LastSignTime(TodayDateText());
  }
  setUI();
  showCoins();
  if (btnSigns) btnSigns->setActive(false);
  // BtnBack() also clears isAutoOpen, so a later opening by hand stays up after signing.
  if (isAutoOpen) BtnBack();
}

void SignUI::BtnSign() {
  sign(1);
}

void SignUI::BtnDoubleSign() {
  if (!signDue()) return;
  fl::Ref<SignUI> self(this);
  showAdVedeio([self] {
    if (!self) return;  // the screen went away before the video paid out
    Language lang = self->gameManager->language;
    self->showTip(ReceivedTip(lang));
    // sign() asks signDue() again, so a sign-in recorded while the video ran is not paid a second
    // time.
    self->sign(2);
  });
}

void SignUI::BtnBack() {
  isAutoOpen = false;
  ShowUI(Const::mainUI);
  HideUI(Const::signUI);
}

}  // namespace flushline
