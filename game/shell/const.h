#pragma once
// The game's shared table of names and numbers: screen and scene-group names, stored-settings
// keys, level tags and name words, bundle names, limits and rewards. Stored keys never change:
// data written by one build is read by the next.

namespace flushline {

struct Const {
  // Sound switch, stored under `sound`; only `soundOff` mutes.
  static constexpr const char* sound = "sound";
  static constexpr const char* soundOn = "soundOn";
  static constexpr const char* soundOff = "soundOff";

  // Screen names.
  static constexpr const char* loadingUI = "loadingUI";
  static constexpr const char* mainUI = "mainUI";
  static constexpr const char* signUI = "signUI";
  static constexpr const char* skinUI = "skinUI";
  static constexpr const char* gameUI = "gameUI";
  static constexpr const char* logUI = "logUI";
  static constexpr const char* gameOverUI = "gameOverUI";

  // Scene-group names.
  static constexpr const char* loadingScene = "loadingScene";
  static constexpr const char* mainScene = "mainScene";
  static constexpr const char* gameScene = "gameScene";

  // Resource path prefixes.
  static constexpr const char* pvpLevelResPathBefore = "Prefabs/Levels/pvp/Level";
  static constexpr const char* pveLevelResPathBefore = "Prefabs/Levels/pve/Level";
  static constexpr const char* skeletonResPathBefore = "SkeletonDatas/characters/skin";
  static constexpr const char* levNumImgResPathBefore = "Font/LevNums/";

  // Stored-settings keys of the player data.
  static constexpr const char* curPvPLev = "curPvPLev";
  static constexpr const char* curPvELev = "curPvELev";
  static constexpr const char* useSkinMan = "useSkinMan";
  static constexpr const char* useSkinWoman = "useSkinWoman";
  static constexpr const char* skinProgress = "skinProgress";
  static constexpr const char* usePveToilet = "usePveToilet";
  static constexpr const char* ownGoldCoins = "ownGoldCoins";
  static constexpr const char* ownSkins = "ownSkins";
  static constexpr const char* ownToilets = "ownToilets";
  static constexpr const char* HasSignDays = "hasSignDays";
  static constexpr const char* lastSignTime = "lastSignTime";

  // Tags and name words of level objects.
  static constexpr const char* DrawStartPoint = "DrawStartPoint";
  static constexpr const char* zhangAi = "zhangAi";
  static constexpr const char* sexMan = "man";
  static constexpr const char* sexWoman = "woman";
  static constexpr const char* ManToilet = "ManToilet";
  static constexpr const char* WomanToilet = "WomanToilet";
  static constexpr const char* CommonToilet = "CommonToilet";
  static constexpr const char* PveToilet = "pveToilet";
  static constexpr const char* TopSide = "topSide";
  static constexpr const char* DragObj = "dragObj";
  static constexpr const char* TurnLeft = "turnLeft";
  static constexpr const char* TurnRight = "turnRight";

  // Limits and rewards.
  static constexpr int MaxPvPLevel = 85;
  static constexpr int MaxPvELevel = 35;
  static constexpr int PvELevelAddPosNum = 300;
  static constexpr int winGoldCoins = 100;
  static constexpr int TotileSkinCount = 6;
  static constexpr int CharaSkinCount = 7;

  // Kit configuration key that hides the draw-path mode.
  static constexpr const char* isHideDashHallMode = "isHideDashHallMode";

  // Asset-bundle names.
  static constexpr const char* gamerootbunle = "gamerootbunle";
  static constexpr const char* pvplevelsbunle = "pvplevelsbunle";
  static constexpr const char* pvelevelsbunle = "pvelevelsbunle";
  static constexpr const char* soundbundle = "soundbundle";
  static constexpr const char* Root = "Root";
};

}  // namespace flushline
