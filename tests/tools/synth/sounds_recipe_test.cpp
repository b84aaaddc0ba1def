// The game's own recipe: every sound the game plays is there, and each renders as stated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/synth/recipe.h"
#include "tools/synth/render.h"

namespace {

// A missing file reads as empty text, which the parser refuses, so it shows up as a recorded
// failure and an empty recipe.
synth::Recipe gameRecipe() {
  std::ifstream file(std::string(FLUSHLINE_SOURCE_DIR) + "/content/sounds/sounds.json");
  std::stringstream text;
  text << file.rdbuf();
  auto r = synth::parseRecipe(text.str());
  EXPECT_TRUE(r.ok) << r.error;
  return r.recipe;
}

TEST(GameSounds, RecipeHoldsEverySoundTheGamePlays) {
  synth::Recipe recipe = gameRecipe();
  for (const char* name : {"bgmMain", "bgmGame", "Button", "Lose", "huaXian", "Walk1", "Win",
                           "beHit1", "beHit2", "beHit3", "cut", "Refuse"}) {
    EXPECT_NE(recipe.find(name), nullptr) << name;
  }
}

TEST(GameSounds, MusicLoopsLastEightToSixteenSecondsOfWholeBars) {
  synth::Recipe recipe = gameRecipe();
  for (const char* name : {"bgmMain", "bgmGame"}) {
    const synth::Sound* bgm = recipe.find(name);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(bgm, nullptr) << name;
    EXPECT_TRUE(bgm->loop) << name;
    EXPECT_GE(bgm->length, 8.0) << name;
    EXPECT_LE(bgm->length, 16.0) << name;
    // Every melodic voice fills the loop exactly, so the loop joins on the beat.
    for (const synth::Voice& v : bgm->voices) {
      double beats = 0;
      if (v.type == synth::VoiceType::Notes) {
        for (const synth::Note& n : v.notes) beats += n.beats;
      } else if (v.type == synth::VoiceType::Drums) {
        // Each character of the pattern, "." included, takes one step.
        beats = v.step * static_cast<double>(v.pattern.size());
      } else {
        // Other voice types have no beats to add up, so they are free to end anywhere.
        continue;
      }
      // Beats become seconds at 60 / tempo: 32 beats played once from 0 at tempo 120 last 16 s. A
      // voice that starts late must be shorter by that much.
      EXPECT_NEAR(v.start + beats * v.repeat * 60.0 / v.tempo, bgm->length, 1e-6) << name;
    }
  }
}

TEST(GameSounds, EverySoundRendersAudiblyAtItsLength) {
  // The temporary recipe lives through the loop because `sounds` is a data member of it; the same
  // vector reached through a function returning a reference would not keep it alive before C++23.
  for (const synth::Sound& sound : gameRecipe().sounds) {
    std::vector<int16_t> samples = synth::render(sound);
    EXPECT_EQ(samples.size(), static_cast<size_t>(std::llround(sound.length * 22050)))
        << sound.name;
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    // An eighth of full scale is 4095; below that the sound counts as too quiet. The next check
    // keeps the peak under the 16-bit maximum.
    EXPECT_GT(peak, 32767 / 8) << sound.name << " is nearly silent";
    EXPECT_LT(peak, 32767) << sound.name << " clips";
  }
}

}  // namespace
