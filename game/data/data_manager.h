#pragma once
// DataManager: everything the game remembers about the player between runs. Every change goes
// through an accessor that writes the stored settings at once, so field and store never differ.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/skin_data.h"
#include "game/shell/enums.h"

namespace flushline {

class DataManager : public fl::Component {
  FL_COMPONENT(DataManager)

  // Catalogue and owned ids (read-only outside; changed through the operations below).
  std::vector<SkinData> skinDatas;
  std::vector<SkinData> toiletDatas;
  std::vector<int> ownSkins;
  std::vector<int> ownToilets;

  /// Reads all player data from the stored settings, then the skin catalogue.
  void InitGameData();
  /// Loads the catalogue from the built-in resource "xml/skin".
  void InitGameXmlData();

  int CurPvPLev() const { return curPvPLev; }
  /// Above the last draw-path level wraps to 1.
  void CurPvPLev(int value);
  int CurPvELev() const { return curPvELev; }
  /// Above the last cut-mode level wraps to 1.
  void CurPvELev(int value);
  int UseSkinMan() const { return useSkinMan; }
  void UseSkinMan(int value);
  int UseSkinWoman() const { return useSkinWoman; }
  void UseSkinWoman(int value);
  int UsePveToilet() const { return usePveToilet; }
  void UsePveToilet(int value);
  int OwnGoldCoins() const { return ownGoldCoins; }
  /// Never below 0.
  void OwnGoldCoins(int value);
  /// Adds a reward (or a negative price) to the coins; a sum beyond the largest int stays there.
  void AddGoldCoins(int delta);
  int HasSignDays() const { return hasSignDays; }
  void HasSignDays(int value);
  float SkinProgress() const { return skinProgress; }
  /// Capped at 1 (no lower bound).
  void SkinProgress(float value);
  const std::string& LastSignTime() const { return lastSignTime; }
  void LastSignTime(const std::string& value);

  /// The reward of a watched skip video: the next level of `mode` (a draw-path skip also adds
  /// 0.2 to the skin progress), stored together. Returns the mode to play on in: the other one
  /// when the last level was skipped (the level wrapped to 1) and `otherModeShown`, else `mode`.
  GameMode SkipLevel(GameMode mode, bool otherModeShown);

  /// Appends a character skin unless owned already or 7 are owned; stores the whole list.
  void AddOwnSkins(int skinId);
  /// Appends a toilet skin unless owned already or 6 are owned; stores the whole list.
  void AddOwnToilets(int toiletId);
  /// Writes the first-run values to the stored settings only (fields keep theirs until restart).
  void ClearData();

  /// "1_2_5": ids joined by "_".
  static std::string JoinIds(const std::vector<int>& ids);
  /// Splits an owned-id text at "_", keeping at most `limit` ids; unparsable pieces are
  /// skipped with an error line.
  static std::vector<int> ParseIds(const std::string& text, size_t limit);

 private:
  int curPvPLev = 1;
  int curPvELev = 1;
  int useSkinMan = 1;
  int useSkinWoman = 2;
  int usePveToilet = 1;
  int ownGoldCoins = 0;
  int hasSignDays = 0;
  std::string lastSignTime;
  float skinProgress = 0;
};

}  // namespace flushline
