#pragma once
// The daily sign-in: seven reward days, one sign-in per calendar day, coins as the reward and
// twice as many with a rewarded video. The state is the player data's sign-in count (0..7)
// and the date text of the last sign-in, compared for equality with today's text only: a
// missed day neither resets nor skips, and after the seventh there is no second round.
#include <array>
#include <vector>

#include "game/screens/ui_base.h"

namespace fl {
class Text;
}

namespace flushline {

class SignUI : public UIBase {
  FL_COMPONENT(SignUI)
  fl::Ref<fl::Text> goldCoinsTex;
  /// Day 1 first; each has "curBg" (today's day) and "HasGet" (collected).
  std::vector<fl::Ref<fl::Node>> dayNodes;
  /// Coins of each day by day number (index 0 unused); twice that with the video.
  std::array<int, 8> coins{0, 300, 500, 800, 1000, 1500, 2000, 3000};
  /// Holds the sign and double-sign buttons.
  fl::Ref<fl::Node> btnSigns;
  std::vector<fl::Ref<fl::Node>> languageImgObjs;
  /// Opened by the main menu by itself: a sign-in returns to the menu at once.
  bool isAutoOpen = false;

  /// Collects today's coins.
  void BtnSign();
  /// Collects twice today's coins after a rewarded video.
  void BtnDoubleSign();
  void BtnBack();
  /// The day highlight, collected marks and buttons from the player data.
  void setUI();

  /// The double-sign tip in the current language.
  static const char* ReceivedTip(Language language);

  void awake() override;
  void onEnable() override;
  void load(const fl::Fields& fields) override;

 private:
  bool signedToday() const;
  /// Fewer than seven collected and none today; otherwise an error line (the buttons are
  /// hidden then, so only a stray press gets here).
  bool signDue() const;
  /// Pays `multiple` times the next day's coins and records today.
  void sign(int multiple);
  void showCoins();
};

}  // namespace flushline
