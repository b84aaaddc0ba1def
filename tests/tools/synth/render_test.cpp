/*
 * Renders small recipes to 16-bit samples and measures the result instead of comparing it with
 * stored audio. parseOne turns the text of one sound into a Sound, synth::render produces the
 * samples, and peak and zeroCrossings reduce a window of them to loudness and pitch. Windows are
 * given in sample numbers at 22050 a second, so the times in a recipe and the indices in its test
 * must be changed together. One test also writes a file and reads it back through readWav.
 */
#include "tools/synth/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/synth/wav_reader.h"
#include "tools/synth/recipe.h"
#include "tools/synth/wav.h"

namespace {

// Wraps one sound object in a recipe. A parse failure is recorded but does not end the test, since
// a fatal assertion cannot be used in a function that returns a value; the caller goes on with an
// empty Sound.
synth::Sound parseOne(const std::string& sound) {
  auto r = synth::parseRecipe(R"({"sounds": [)" + sound + "]}");
  EXPECT_TRUE(r.ok) << r.error;
  return r.ok ? r.recipe.sounds.at(0) : synth::Sound{};
}

// Counts sign changes between neighbours in [from, to). Zero counts as positive, so silence gives
// 0 and the run 5, 0, -3, 2 gives 2. Unlike peak, it does not check `to` against the size, so the
// caller must keep the window inside the samples.
int zeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  }
  return n;
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int p = 0;
  // Widening to int first lets the magnitude of -32768, which is 32768, be held.
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int{s[i]}));
  return p;
}

TEST(Render, WrittenFileIsAValidWavOfTheStatedLength) {
  synth::Sound sound = parseOne(R"({"name": "Beep", "length": 1.5, "voices": [
      {"type": "tone", "freq": 440, "duration": 0.5}]})");
  auto path = std::filesystem::path(FLUSHLINE_BINARY_DIR) / "synth_test_beep.wav";
  std::string error;
  ASSERT_TRUE(synth::writeWav(path.string(), synth::render(sound), synth::kSampleRate, error))
      << error;
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  synth::testing::WavInfo wav = synth::testing::readWav(bytes.str());
  ASSERT_TRUE(wav.ok) << wav.error;
  EXPECT_EQ(wav.format, 1);  // PCM
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.blockAlign, 2);
  // 22050 samples of 2 bytes each.
  EXPECT_EQ(wav.byteRate, 44100);
  EXPECT_EQ(wav.samples.size(), 33075u);  // 1.5 s
  EXPECT_GT(peak(wav.samples, 0, 11025), 10000);
  std::filesystem::remove(path);
}

TEST(Render, LengthsRoundToWholeSamples) {
  // 0.01 s is 220.5 samples, which llround takes up to 221, and 2.345 s is 51707.25, which goes
  // down to 51707. Truncating or always rounding up would fail one of the two.
  for (double length : {0.01, 0.1, 1.0, 2.345, 16.0}) {
    synth::Sound sound;
    sound.name = "L";
    sound.length = length;
    sound.voices.push_back(synth::Voice{});
    EXPECT_EQ(synth::render(sound).size(), static_cast<size_t>(std::llround(length * 22050)))
        << length;
  }
}

TEST(Render, ToneHasItsPitchAndStartsOnTime) {
  synth::Sound sound = parseOne(R"({"name": "A", "length": 1.5, "voices": [
      {"type": "tone", "wave": "sine", "freq": 440, "duration": 1.0, "start": 0.25,
       "envelope": {"attack": 0.001, "release": 0.001}}]})");
  auto s = synth::render(sound);
  // 0.25 * 22050 = 5512.5, cut to a whole sample; the silence check stops just short of it.
  const size_t start = 5512;            // 0.25 s
  EXPECT_EQ(peak(s, 0, start - 1), 0);  // silent before the start
  // Starting 100 samples in skips the attack, which lasts about 22. Half a second of 440 Hz is 220
  // periods, hence 440 crossings.
  int crossings = zeroCrossings(s, start + 100, start + 100 + 22050 / 2);  // half a second
  EXPECT_NEAR(crossings, 440, 3);                                          // two crossings a period
  // The tone ends at 1.25 s, near sample 27563, and its release adds about 22 more, so 28000 is
  // past both.
  EXPECT_EQ(peak(s, 28000, s.size()), 0);  // ended after its release
}

TEST(Render, SweepEndsAtItsTargetFrequency) {
  synth::Sound sound = parseOne(R"({"name": "Up", "length": 1, "voices": [
      {"type": "tone", "freq": 200, "toFreq": 800, "duration": 1}]})");
  auto s = synth::render(sound);
  // A tone stuck at 800 Hz would cross about 160 times in this window, and one stuck at 200 Hz
  // only about 36 times in the late one, so the two limits together require a real sweep.
  int early = zeroCrossings(s, 0, 2205);            // first 0.1 s: about 200..230 Hz
  int late = zeroCrossings(s, 19845, 22050 - 200);  // last 0.1 s: about 700..800 Hz
  EXPECT_LT(early, 50);
  EXPECT_GT(late, 120);
}

TEST(Render, LoopingSoundWrapsItsTailToTheStart) {
  // The %s takes the loop member or nothing, so the two sounds differ in that alone. The tone runs
  // from 0.8 s to 1.3 s in a sound of 1 s, so what passes the end covers the first 4000 samples
  // when wrapped.
  const char* base = R"({"name": "T", "length": 1, %s "voices": [
      {"type": "tone", "freq": 300, "duration": 0.5, "start": 0.8,
       "envelope": {"attack": 0.001}}]})";
  char loop[512], once[512];
  std::snprintf(loop, sizeof loop, base, R"("loop": true,)");
  std::snprintf(once, sizeof once, base, "");
  auto looped = synth::render(parseOne(loop));
  auto cut = synth::render(parseOne(once));
  EXPECT_GT(peak(looped, 0, 4000), 10000);  // 0.2 s of the tone come round to the start
  EXPECT_EQ(peak(cut, 0, 4000), 0);
}

TEST(Render, MixNeverClipsAndIsScaledOnlyWhenItWould) {
  synth::Sound loud = parseOne(R"({"name": "Loud", "length": 0.5, "gain": 1, "voices": [
      {"type": "tone", "freq": 100, "duration": 0.5},
      {"type": "tone", "freq": 100, "duration": 0.5},
      {"type": "tone", "freq": 100, "duration": 0.5}]})");
  int p = peak(synth::render(loud), 0, 11025);
  // Three equal tones in step add up far beyond full scale. The scaled peak must land between
  // 32000 and 32440, just under the 16-bit maximum.
  EXPECT_LE(p, 32767 * 99 / 100 + 1);
  EXPECT_GT(p, 32000);
  synth::Sound quiet = parseOne(R"({"name": "Quiet", "length": 0.5, "gain": 0.5, "voices": [
      {"type": "tone", "freq": 100, "duration": 0.5, "volume": 0.5}]})");
  // Gain 0.5 times volume 0.5 leaves a quarter of full scale, about 8191. A mix that fits must
  // keep that level and not be raised to the maximum.
  EXPECT_NEAR(peak(synth::render(quiet), 0, 11025), 32767 / 4, 200);
}

TEST(Render, SameRecipeGivesTheSameSamples) {
  const char* text = R"({"name": "N", "length": 0.5, "voices": [
      {"type": "noise", "duration": 0.3, "cutoff": 2000},
      {"type": "drums", "tempo": 240, "pattern": "kshs"}]})";
  // Each render starts from a fresh parse, so noise and drums must not depend on anything left
  // over from an earlier render.
  auto a = synth::render(parseOne(text));
  auto b = synth::render(parseOne(text));
  EXPECT_EQ(a, b);
  // Two silent results would also be equal, so some sound is required.
  EXPECT_GT(peak(a, 0, a.size()), 1000);
}

TEST(Render, NotesAndDrumsFollowTheTempo) {
  // 120 beats a minute: one note every 0.5 s, a rest in the second beat.
  synth::Sound melody = parseOne(R"({"name": "M", "length": 1.5, "voices": [
      {"type": "notes", "tempo": 120, "gate": 0.5, "notes": "A4/1 R/1 A4/1",
       "envelope": {"attack": 0.001, "release": 0.001}}]})");
  // A beat is 11025 samples. The first note sounds for half of that, to about 5512, the rest fills
  // the second beat, and the third starts at 22050.
  auto s = synth::render(melody);
  EXPECT_GT(peak(s, 0, 5000), 10000);
  EXPECT_EQ(peak(s, 6000, 22000), 0);  // the gate ends the note at 0.25 s; the rest is silent
  EXPECT_GT(peak(s, 22100, 27000), 10000);
  synth::Sound beat = parseOne(R"({"name": "D", "length": 1, "voices": [
      {"type": "drums", "tempo": 120, "step": 1, "pattern": "k."}]})");
  // With a step of one beat, "k" owns the first 11025 samples and must have died away by the time
  // "." begins.
  auto d = synth::render(beat);
  EXPECT_GT(peak(d, 0, 2000), 5000);
  EXPECT_EQ(peak(d, 11025, 22050), 0);
}

}  // namespace
