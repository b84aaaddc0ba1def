#pragma once
// What the engine reports about the running application: platform flavour, system language,
// screen size, data folder. Set once by the app at launch from its options; read everywhere.
#include <string>

namespace fl {

enum class RuntimePlatform { Editor, Android, WeChat };

namespace application {
RuntimePlatform platform();
void setPlatform(RuntimePlatform platform);

/// The system language code as given at launch ("zh", "zh-Hans", "zh-Hant", "en", any other
/// code, or "unknown"); by default taken from the environment's locale.
const std::string& systemLanguage();
void setSystemLanguage(std::string code);
/// True when the language part of the code is "zh" (any case, any region or script).
bool systemLanguageIsChinese();
/// The language part of a BCP 47 or POSIX locale tag, in lower case: "en_US.UTF-8" -> "en",
/// "zh-Hant-TW" -> "zh", "EN" -> "en", "" -> "".
std::string languagePart(const std::string& code);

/// The language the game speaks to its player ("zh", "en", ...): set by the game when it picks
/// its language, so services drawn over the game (the kit's widgets, the pretend video) speak
/// it too; the system language until then.
const std::string& playerLanguage();
void setPlayerLanguage(std::string code);
/// True when the language part of playerLanguage() is "zh".
bool playerLanguageIsChinese();

/// Screen size in pixels (the window's pixel size, or --screen headless).
int screenWidth();
int screenHeight();
void setScreenSize(int width, int height);

/// True when running without a window.
bool headless();
void setHeadless(bool headless);

/// The product's name (the window's title, the device brand of simulated hosts) and the name
/// of its folder of per-user data; set by the app at launch, empty until then.
const std::string& productName();
void setProductName(std::string name);
const std::string& productFolder();
void setProductFolder(std::string folder);

/// Folder for stored settings and other per-user data.
const std::string& dataDir();
void setDataDir(std::string dir);
}  // namespace application

}  // namespace fl
