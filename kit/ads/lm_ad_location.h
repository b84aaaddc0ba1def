#pragma once
// LmAdLocation: the ad location numbers callers pass to the ad manager.

namespace kit {

struct LmAdLocation {
  static constexpr int None = 0;
  /// The main menu.
  static constexpr int Home = 1;
  static constexpr int Level = 2;
  static constexpr int Skin = 3;
  static constexpr int Game = 4;
  static constexpr int Pause = 5;
  /// The result screen.
  static constexpr int Over = 6;
  /// The agents' timed interstitial; normally has no configuration entry, so it is allowed.
  static constexpr int TimedInterstitial = 99999;
};

}  // namespace kit
