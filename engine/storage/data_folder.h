#pragma once
// Where the engine keeps per-user data (the stored settings file among it).
#include <string>
#include <string_view>

namespace fl {

/// The folder used when the app gives none: $XDG_DATA_HOME/<appFolder> when that variable is an
/// absolute path, else <home>/.local/share/<appFolder>. Either argument may be null (unset).
/// Empty when neither gives a folder, or `appFolder` is empty.
std::string defaultDataFolder(const char* xdgDataHome, const char* home,
                              std::string_view appFolder);

/// application::dataDir() when the app set one (--data-dir), else defaultDataFolder() from the
/// environment (falling back to the password database's home folder when HOME is unset) for the
/// application::productFolder().
std::string dataFolder();

/// Creates `dir` and any missing parents; every folder it creates is 0700 (owner only). An
/// existing folder keeps its mode. False, with one error line logged, when it cannot.
bool makePrivateFolder(const std::string& dir);

}  // namespace fl
