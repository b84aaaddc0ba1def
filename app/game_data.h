#pragma once
// Where the game's read-only data lives: the folder that holds StreamingAssets/ (the bundles),
// resources/ (the built-in resources, the fonts among them) and scenes/start.json (the first
// scene). An install keeps it in <prefix>/share/<product>/ beside <prefix>/bin/, the build
// tree in the build folder itself; either can be moved as a whole.
#include <filesystem>
#include <string>

namespace fl::app {

/// The running program's own file (from the system, else `argv0` made absolute).
std::filesystem::path executablePath(const char* argv0);

/// The data folder: `given` (--data) when not empty, else the first of
/// <exe>/../share/<product>, <exe>/.., <exe> and the working folder that holds the first
/// scene. Empty, with an error line, when none does (or `given` does not).
std::string findGameData(const std::string& given, const std::filesystem::path& executable,
                         const std::string& product);

/// The first scene of a data folder.
std::string firstScenePath(const std::string& dataFolder);

/// Points the engine's bundle folder, resources root and default font into `dataFolder`.
void useGameData(const std::string& dataFolder);

}  // namespace fl::app
