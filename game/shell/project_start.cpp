/*
 * Runs the first scene's start: awake settles the language, tells the engine, puts the built-in
 * pictures into the sprite library, dresses and shows the loading screen, and last starts the
 * bundle manager. The pictures must be in the library before ShowLanguage asks for them by name.
 * From then on the loading bar moves by itself on each update and measures no real progress.
 */
#include "game/shell/project_start.h"

#include <fstream>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/game_manager.h"

namespace flushline {

namespace {
// The game's pictures the loading screen shows, as built-in resources "Loading/<name>": the
// bundles that carry them are what it waits for.
constexpr const char* kLoadingArt[] = {"bg_menu",
                                       "CN_mainUI_title",
                                       "EN_mainUI_title",
                                       "CN_loadingUI_txtLoading",
                                       "EN_loadingUI_txtLoading",
                                       "loadingBarBg",
                                       "loadingBarFill",
                                       "manToilet",
                                       "womanToilet"};

// A name with no file opens an empty path, so the one test after the read catches missing,
// unreadable and empty pictures alike; each logs an error and the loop goes on with the next name.
void addLoadingArt() {
  fl::SpriteLibrary& library = fl::SpriteLibrary::global();
  for (const char* name : kLoadingArt) {
    if (library.has(name)) continue;  // the image bundle's own is there already
    std::optional<std::string> file = fl::Resources::filePath(std::string("Loading/") + name);
    std::ifstream in(file ? *file : std::string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!file || !in || bytes.str().empty()) {
      fl::log::error(std::string("Loading screen: no built-in picture Loading/") + name + ".");
      continue;
    }
    library.addPng(name, bytes.str());
  }
}
}  // namespace

void ProjectLoadingUI::ShowLanguage(Language language) {
  const char* prefix = language == Language::English ? "EN_" : "CN_";
  for (const char* name : {"title", "txtLoading"}) {
    fl::Node* n = node()->find(name);
    auto* image = n ? n->getComponent<fl::Image>() : nullptr;
    if (!image) continue;
    std::string word = std::string(name) == "title" ? "mainUI_title" : "loadingUI_txtLoading";
    // English with "title" gives "EN_mainUI_title"; any language other than English takes the
    // "CN_" picture. The native size is set afterwards, so that it comes from the new sprite.
    image->setSprite(prefix + word);
    image->setNativeSize();
  }
}

void ProjectLoadingUI::load(const fl::Fields& f) {
  f.getComponent("progress", progress);
}

void ProjectLoadingUI::onEnable() {
  if (progress) progress->setFillAmount(0);
  curProgress = 0;
  time = 0;
}

// The step is fixed per update, not per second: about 900 updates take the bar from 0 to 0.9, some
// 15 seconds at 60 updates a second.
void ProjectLoadingUI::update() {
  if (!progress || progress->fillAmount() >= 0.9f) return;
  curProgress += 0.001f;
  progress->setFillAmount(curProgress);
}

void ProjectStart::load(const fl::Fields& f) {
  language = static_cast<Language>(f.getInt("language", int(language)));
  trueGame = static_cast<TrueGame>(f.getInt("trueGame", int(trueGame)));
}

void ProjectStart::awake() {
  language = GameManager::ChooseLanguage(language);
  fl::application::setPlayerLanguage(language == Language::Chinese ? "zh" : "en");
  if (fl::Node* loading = node()->find("UICanvas/ProjectLoadingUI")) {
    addLoadingArt();
    projectLoadingUI = loading->getComponent<ProjectLoadingUI>();
    if (projectLoadingUI) projectLoadingUI->ShowLanguage(language);
    // Activated only after ShowLanguage, so the screen does not appear with the other language's
    // pictures.
    loading->setActive(true);
  }
  assetsBundleManager = getComponent<AssetsBundleManager>();
  if (assetsBundleManager) assetsBundleManager->Init();
}

}  // namespace flushline
