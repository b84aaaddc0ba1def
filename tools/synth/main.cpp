// synth: renders the sounds of a recipe file as WAV files.
//   synth RECIPE.json OUT_DIR [NAME...]   writes OUT_DIR/NAME.wav for every sound (or those named)
//   synth --list RECIPE.json              prints the sound names, one a line
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/recipe.h"
#include "tools/synth/render.h"
#include "tools/synth/wav.h"

namespace {

int usage() {
  std::cerr << "usage: synth RECIPE.json OUT_DIR [NAME...]\n"
               "       synth --list RECIPE.json\n";
  // Wrong usage exits with 2, which sets it apart from the 1 of a failed run.
  return 2;
}

bool readRecipe(const std::string& path, synth::Recipe& recipe) {
  // Binary mode hands the parser the file's bytes as they are, without line-end translation.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "synth: cannot read " << path << "\n";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  synth::RecipeResult result = synth::parseRecipe(text.str());
  if (!result.ok) {
    std::cerr << "synth: " << path << ": " << result.error << "\n";
    return false;
  }
  recipe = std::move(result.recipe);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--list") {
    synth::Recipe recipe;
    if (!readRecipe(args[1], recipe)) return 1;
    for (const auto& sound : recipe.sounds) std::cout << sound.name << "\n";
    return 0;
  }
  if (args.size() < 2) return usage();
  synth::Recipe recipe;
  if (!readRecipe(args[0], recipe)) return 1;
  const std::filesystem::path outDir(args[1]);
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "synth: cannot create " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // Points into recipe.sounds, so recipe must stay alive and its sounds unchanged until the last
  // one is written.
  std::vector<const synth::Sound*> chosen;
  if (args.size() == 2) {
    for (const auto& sound : recipe.sounds) chosen.push_back(&sound);
  } else {
    // Resolves the names before rendering starts, so an unknown one ends the run with no sound
    // written; a name given twice is rendered twice.
    for (size_t i = 2; i < args.size(); ++i) {
      const synth::Sound* sound = recipe.find(args[i]);
      if (sound == nullptr) {
        std::cerr << "synth: the recipe has no sound named \"" << args[i] << "\"\n";
        return 1;
      }
      chosen.push_back(sound);
    }
  }
  for (const synth::Sound* sound : chosen) {
    const std::filesystem::path target = outDir / (sound->name + ".wav");
    // The WAV is written under a temporary name in the same folder and then renamed, so a failed
    // write does not leave a partial NAME.wav, and an earlier one stays in place until the new one
    // is complete.
    const std::filesystem::path temp = outDir / (sound->name + ".wav.part");
    std::string error;
    if (!synth::writeWav(temp.string(), synth::render(*sound), synth::kSampleRate, error)) {
      std::cerr << "synth: " << error << "\n";
      return 1;
    }
    // Replaces an existing target. A failure here stops the run, but the sounds already renamed
    // stay.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
      std::cerr << "synth: cannot move " << temp.string() << " to " << target.string() << ": "
                << ec.message() << "\n";
      return 1;
    }
  }
  return 0;
}
