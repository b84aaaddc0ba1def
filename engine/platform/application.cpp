/*
 * Holds the application's facts in one process-wide State behind plain getters and setters. Only
 * the languages do more: the system language is read from the locale environment on first use
 * unless it was set before, and the player language falls back to it until the game sets one. The
 * checks for Chinese compare just the language part, so region and script do not matter.
 */
#include "engine/platform/application.h"

#include <cctype>
#include <cstdlib>

namespace fl::application {
namespace {
struct State {
  RuntimePlatform platform = RuntimePlatform::Editor;
  std::string language;
  bool languageSet = false;
  std::string playerLanguage;
  bool playerLanguageSet = false;
  int width = 1080, height = 1920;
  bool headless = true;
  std::string dataDir;
  std::string productName, productFolder;
};
State& state() {
  static State s;
  return s;
}

// "zh_CN.UTF-8" -> "zh-CN"; "C" and empty -> "unknown".
std::string fromLocale() {
  // The first variable that is set and not empty decides. LC_ALL=C therefore gives "unknown" even
  // when LANG names a language.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    // The codeset and modifier are cut off: "de_DE.UTF-8@euro" ends up as "de-DE".
    if (auto dot = s.find('.'); dot != std::string::npos) s.resize(dot);
    if (auto at = s.find('@'); at != std::string::npos) s.resize(at);
    if (s == "C" || s == "POSIX" || s.empty()) return "unknown";
    for (char& c : s)
      if (c == '_') c = '-';
    return s;
  }
  return "unknown";
}
}  // namespace

RuntimePlatform platform() {
  return state().platform;
}
void setPlatform(RuntimePlatform p) {
  state().platform = p;
}

const std::string& systemLanguage() {
  State& s = state();
  // A flag, not empty text, marks the value as known, so an empty code set at launch is not
  // overwritten from the environment.
  if (!s.languageSet) {
    s.language = fromLocale();
    s.languageSet = true;
  }
  return s.language;
}
void setSystemLanguage(std::string code) {
  state().language = std::move(code);
  state().languageSet = true;
}
bool systemLanguageIsChinese() {
  return languagePart(systemLanguage()) == "zh";
}

const std::string& playerLanguage() {
  const State& s = state();
  return s.playerLanguageSet ? s.playerLanguage : systemLanguage();
}
void setPlayerLanguage(std::string code) {
  state().playerLanguage = std::move(code);
  state().playerLanguageSet = true;
}
bool playerLanguageIsChinese() {
  return languagePart(playerLanguage()) == "zh";
}

std::string languagePart(const std::string& code) {
  // Without a separator the search gives npos, and substr then takes the whole code.
  std::string part = code.substr(0, code.find_first_of("-_.@"));
  // tolower is undefined for negative values, hence the cast to unsigned char.
  for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return part;
}

int screenWidth() {
  return state().width;
}
int screenHeight() {
  return state().height;
}
void setScreenSize(int w, int h) {
  state().width = w;
  state().height = h;
}

bool headless() {
  return state().headless;
}
void setHeadless(bool h) {
  state().headless = h;
}

const std::string& productName() {
  return state().productName;
}
void setProductName(std::string name) {
  state().productName = std::move(name);
}
const std::string& productFolder() {
  return state().productFolder;
}
void setProductFolder(std::string folder) {
  state().productFolder = std::move(folder);
}

const std::string& dataDir() {
  return state().dataDir;
}
void setDataDir(std::string dir) {
  state().dataDir = std::move(dir);
}

}  // namespace fl::application
