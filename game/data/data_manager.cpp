/*
 * Loads the player's saved values into fields and writes each later change back to the stored
 * settings. InitGameData must run before the setters and the AddOwn methods are used: until then
 * the owned lists are empty, and adding an id would store a list holding only that one. Owned ids
 * are kept as one text per kind, built by JoinIds and read back by ParseIds. SkipLevel and
 * ClearData change several values and group their writes in a transaction.
 */
#include "game/data/data_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/storage/stored_settings.h"
#include "game/data/resource_text.h"
#include "game/shell/const.h"

namespace flushline {

namespace {
fl::StoredSettings& prefs() {
  return fl::StoredSettings::current();
}
// Reading with a default of 0 makes a missing key and a stored 0 look alike, and both give
// whenZero. Coins and sign-in days are read without this helper because 0 is a valid value for
// them.
int orDefault(int stored, int whenZero) {
  return stored == 0 ? whenZero : stored;
}

// A stored level number (1 when none is stored). One outside 1..last (a damaged store) would
// load no level: it is clamped into the range, stored so, and an error line says so.
int storedLevel(const std::string& key, int last) {
  // The clamp keeps a too high level at the last one, whereas the level setters wrap to 1.
  int stored = orDefault(prefs().getInt(key, 0), 1);
  int level = std::clamp(stored, 1, last);
  if (level != stored) {
    fl::log::error("Stored " + key + " " + std::to_string(stored) + " is outside 1.." +
                   std::to_string(last) + "; level " + std::to_string(level) + " is played.");
    prefs().setInt(key, level);
  }
  return level;
}
}  // namespace

void DataManager::InitGameData() {
  curPvPLev = storedLevel(Const::curPvPLev, Const::MaxPvPLevel);
  curPvELev = storedLevel(Const::curPvELev, Const::MaxPvELevel);
  useSkinMan = orDefault(prefs().getInt(Const::useSkinMan, 0), 1);
  useSkinWoman = orDefault(prefs().getInt(Const::useSkinWoman, 0), 2);
  usePveToilet = orDefault(prefs().getInt(Const::usePveToilet, 0), 1);
  ownGoldCoins = prefs().getInt(Const::ownGoldCoins, 0);
  hasSignDays = prefs().getInt(Const::HasSignDays, 0);
  skinProgress = prefs().getFloat(Const::skinProgress, 0);
  lastSignTime = prefs().getString(Const::lastSignTime, "");

  ownSkins.clear();
  // An empty text stands for the starting set, both on a first run and after ClearData. The set is
  // not written back here; it reaches the store when the first bought id makes AddOwnSkins join
  // the whole list.
  std::string skins = prefs().getString(Const::ownSkins, "");
  if (skins.empty())
    ownSkins = {1, 2};
  else
    ownSkins = ParseIds(skins, Const::CharaSkinCount);

  ownToilets.clear();
  std::string toilets = prefs().getString(Const::ownToilets, "");
  if (toilets.empty())
    ownToilets = {1};
  else
    ownToilets = ParseIds(toilets, Const::TotileSkinCount);

  InitGameXmlData();
}

void DataManager::InitGameXmlData() {
  // Cleared before reading, so a missing or unparsable catalogue leaves both lists empty instead
  // of keeping entries from an earlier load.
  skinDatas.clear();
  toiletDatas.clear();
  auto text = readResourceText("xml/skin");
  if (!text) {
    fl::log::error("Skin catalogue xml/skin is missing.");
    return;
  }
  if (auto cat = parseSkinCatalogue(*text)) {
    skinDatas = std::move(cat->skins);
    toiletDatas = std::move(cat->toilets);
  }
}

void DataManager::CurPvPLev(int v) {
  curPvPLev = v > Const::MaxPvPLevel ? 1 : v;
  prefs().setInt(Const::curPvPLev, curPvPLev);
}
void DataManager::CurPvELev(int v) {
  curPvELev = v > Const::MaxPvELevel ? 1 : v;
  prefs().setInt(Const::curPvELev, curPvELev);
}
void DataManager::UseSkinMan(int v) {
  useSkinMan = v;
  prefs().setInt(Const::useSkinMan, v);
}
void DataManager::UseSkinWoman(int v) {
  useSkinWoman = v;
  prefs().setInt(Const::useSkinWoman, v);
}
void DataManager::UsePveToilet(int v) {
  usePveToilet = v;
  prefs().setInt(Const::usePveToilet, v);
}
void DataManager::OwnGoldCoins(int v) {
  ownGoldCoins = std::max(0, v);
  prefs().setInt(Const::ownGoldCoins, ownGoldCoins);
}
void DataManager::AddGoldCoins(int delta) {
  // Summed in 64 bits because an int sum could overflow: 2147483000 + 1000 is held at 2147483647.
  // A price above the balance, such as 50 coins and -80, gives -30, which OwnGoldCoins raises to
  // 0.
  int64_t sum = int64_t{ownGoldCoins} + delta;
  OwnGoldCoins(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}
void DataManager::HasSignDays(int v) {
  hasSignDays = v;
  prefs().setInt(Const::HasSignDays, v);
}
void DataManager::SkinProgress(float v) {
  skinProgress = std::min(v, 1.0f);
  prefs().setFloat(Const::skinProgress, skinProgress);
}
void DataManager::LastSignTime(const std::string& v) {
  lastSignTime = v;
  prefs().setString(Const::lastSignTime, v);
}

GameMode DataManager::SkipLevel(GameMode mode, bool otherModeShown) {
  fl::StoredSettings::Transaction skip(prefs());  // the level and the skin progress together
  bool wrapped;
  if (mode == GameMode::pvp) {
    CurPvPLev(CurPvPLev() + 1);
    SkinProgress(SkinProgress() + 0.2f);
    // Reaching 1 by a step up can only be a wrap, provided the level was at least 1 before;
    // InitGameData ensures that for loaded levels.
    wrapped = CurPvPLev() == 1;
  } else {
    CurPvELev(CurPvELev() + 1);
    wrapped = CurPvELev() == 1;
  }
  if (!wrapped || !otherModeShown) return mode;
  return mode == GameMode::pvp ? GameMode::pve : GameMode::pvp;
}

void DataManager::AddOwnSkins(int skinId) {
  if (std::find(ownSkins.begin(), ownSkins.end(), skinId) != ownSkins.end()) return;
  // The same limit is passed to ParseIds on load, so a list that respects it is read back whole. A
  // refused id leaves the store untouched too.
  if (ownSkins.size() >= size_t(Const::CharaSkinCount)) return;
  ownSkins.push_back(skinId);
  prefs().setString(Const::ownSkins, JoinIds(ownSkins));
}

void DataManager::AddOwnToilets(int toiletId) {
  if (std::find(ownToilets.begin(), ownToilets.end(), toiletId) != ownToilets.end()) return;
  if (ownToilets.size() >= size_t(Const::TotileSkinCount)) return;
  ownToilets.push_back(toiletId);
  prefs().setString(Const::ownToilets, JoinIds(ownToilets));
}

void DataManager::ClearData() {
  // The empty id texts written below make the next InitGameData choose the starting sets again,
  // {1, 2} for skins and {1} for toilets.
  fl::StoredSettings::Transaction reset(prefs());
  prefs().setInt(Const::curPvPLev, 1);
  prefs().setInt(Const::curPvELev, 1);
  prefs().setInt(Const::useSkinMan, 1);
  prefs().setInt(Const::useSkinWoman, 2);
  prefs().setInt(Const::usePveToilet, 1);
  prefs().setInt(Const::ownGoldCoins, 0);
  prefs().setInt(Const::HasSignDays, 0);
  prefs().setString(Const::lastSignTime, "");
  prefs().setString(Const::ownSkins, "");
  prefs().setString(Const::ownToilets, "");
  prefs().setFloat(Const::skinProgress, 0);
}

std::string DataManager::JoinIds(const std::vector<int>& ids) {
  std::string s;
  // The separator goes only between ids, so one id has none and an empty list gives an empty text.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) s += "_";
    s += std::to_string(ids[i]);
  }
  return s;
}

std::vector<int> DataManager::ParseIds(const std::string& text, size_t limit) {
  std::vector<int> ids;
  size_t pos = 0;
  // For "1_2_5" the pieces start at 0, 2 and 4, then pos becomes 6, past the size of 5, and the
  // loop ends. With a limit of 2 it stops after 1 and 2. Skipped pieces do not count towards the
  // limit.
  while (pos <= text.size() && ids.size() < limit) {
    size_t end = text.find('_', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view piece(text.data() + pos, end - pos);
    if (std::optional<int> v = fl::parseWhole(piece)) {
      ids.push_back(*v);
    } else {
      fl::log::error("Owned-id text \"" + text + "\": piece \"" + std::string(piece) +
                     "\" skipped.");
    }
    pos = end + 1;
  }
  return ids;
}

}  // namespace flushline
