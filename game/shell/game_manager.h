#pragma once
// GameManager: the game root's component through which every game component reaches its
// managers; the build switches, the current language and mode, and the two audio sources.
// Its start-up runs as soon as "Root" is created.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/shell/enums.h"

namespace fl {
class AudioSource;
}

namespace flushline {

class AssetsBundleManager;
class DataManager;
class GameSceneManager;
class UIManager;
class PvPGameControl;
class PvEGameControl;

class GameManager : public fl::Component {
  FL_COMPONENT(GameManager)

  /// Master switch of the service kit: off keeps the kit node inactive, no screen calls the kit
  /// and every rewarded-video reward is granted at once. The app sets it from --kit; it stays
  /// off in worlds the app does not set up (tests of the kit-off game).
  static bool openAd;
  /// Which logo the main menu shows.
  static LogoName curLogoName;

  Language language = Language::Chinese;
  bool openLogUI = false;
  TrueGame trueGame = TrueGame::maroonKite;
  RunPlatform testRunPlatform = RunPlatform::Android;
  bool isTestSkipLoadBundle = true;
  fl::Ref<fl::Node> lmUtils;
  fl::Ref<fl::Node> adCanvas;
  fl::Ref<AssetsBundleManager> assetsBundleManager;
  fl::Ref<UIManager> uiManager;
  fl::Ref<GameSceneManager> gameSceneManager;
  fl::Ref<DataManager> dataManager;
  /// The draw-path controller and the cut-mode controller (scene data).
  fl::Ref<PvPGameControl> pvpGameControl;
  fl::Ref<PvEGameControl> pveGameControl;
  fl::Ref<fl::AudioSource> bgmAudioSource;
  fl::Ref<fl::AudioSource> soundAudioSource;
  GameMode curGameMode = GameMode::pvp;
  bool isHideDashHallMode = false;

  /// Whether the draw-path mode is on.
  bool isPvp() const { return curGameMode == GameMode::pvp; }
  /// What the scene data left unwired ("" when nothing): the managers, both mode controllers
  /// with their game manager and in-game screen, both audio sources, the UI manager on the
  /// root's "UICanvas" and its screen map. A game root with a problem does not start.
  std::string WiringProblem() const;
  void ShowProjectLoadingUI();
  void HideProjectLoadingUI();
  void muteAllSound();
  /// Unmutes both sources; does not restart playback.
  void ReplayAllSound();
  /// Plays the named music clip; "" leaves the music source without a clip (silence).
  void PlayBgm(const std::string& bgmName);
  /// Plays the named effect (replacing the current one); "" stops the effect.
  void PlaySound(const std::string& soundName, bool isLoop);
  /// Stops the current effect (the effect source keeps no clip).
  void StopSound() { PlaySound("", false); }
  void PlayBtnSound();

  void load(const fl::Fields& fields) override;
  /// The start-up. An unwired root (WiringProblem) logs one error line and is switched off, so
  /// nothing of it runs: the screens and controllers rely on their wiring without checks.
  void awake() override;

  /// The language from the system language: Chinese for the Chinese codes, English for English
  /// or an unknown code, `current` for any other (and always `current` in the editor).
  static Language ChooseLanguage(Language current);
};

}  // namespace flushline
