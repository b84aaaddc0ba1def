#pragma once
// A sound recipe: the text form (JSON) that the synthesiser turns into WAV files.
//
// Document: {"sampleRate": 22050 (optional, only 22050 is accepted), "sounds": [sound...]}
// sound:    {"name", "length" (seconds, file length), "loop" (tail wraps to the start),
//            "gain" (0..1), "voices": [voice...]}
// voice:    {"type": "tone" | "noise" | "notes" | "drums", "start" (s), "volume" (0..1),
//            "envelope": {"attack", "decay", "sustain" (0..1), "release"}, ...type fields}
//   tone:   "wave", "freq" (Hz), "toFreq" (Hz, exponential sweep), "duration" (s)
//   noise:  "duration" (s), "cutoff" / "toCutoff" (Hz, low-pass, swept)
//   notes:  "wave", "tempo" (beats a minute), "notes" ("C5/1 E5/0.5 R/2": note or R, "/" beats),
//           "gate" (0..1 of each note held), "repeat" (whole times)
//   drums:  "tempo", "pattern" ("k" kick, "s" snare, "h" hat, "." rest), "step" (beats a
//           letter), "repeat"
// Every unknown member is an error, so a misspelt field never goes unnoticed.
#include <string>
#include <string_view>
#include <vector>

namespace synth {

/// The only output rate: 16-bit mono at this many samples a second.
inline constexpr int kSampleRate = 22050;
/// The longest sound a recipe may ask for, in seconds.
inline constexpr double kMaxLength = 60.0;

enum class Wave { Sine, Square, Triangle, Saw };
enum class VoiceType { Tone, Noise, Notes, Drums };

/// Attack, decay and release in seconds; sustain is a level 0..1 held until the note ends.
struct Envelope {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

/// One note of a melody: frequency 0 is a rest. Beats are converted with the voice's tempo.
struct Note {
  double frequency = 0.0;
  double beats = 1.0;
};

struct Voice {
  VoiceType type = VoiceType::Tone;
  double start = 0.0;  ///< Seconds from the start of the sound.
  double volume = 1.0;
  Envelope envelope;
  // tone and notes
  Wave wave = Wave::Sine;
  double frequency = 440.0;  ///< tone: start frequency (Hz)
  double toFrequency = 0.0;  ///< tone: end frequency (Hz), 0 = no sweep
  double duration = 0.1;     ///< tone, noise: seconds held (release comes after)
  // noise
  double cutoff = 0.0;    ///< Hz, 0 = white noise
  double toCutoff = 0.0;  ///< Hz, 0 = no sweep
  // notes and drums
  double tempo = 120.0;  ///< beats a minute
  std::vector<Note> notes;
  double gate = 0.9;
  int repeat = 1;
  std::string pattern;
  double step = 0.5;  ///< drums: beats per pattern letter
};

struct Sound {
  std::string name;     ///< Also the file name: letters, digits and '_' only.
  double length = 1.0;  ///< Seconds; the file holds exactly round(length * 22050) samples.
  bool loop = false;
  double gain = 0.8;
  std::vector<Voice> voices;
};

struct Recipe {
  std::vector<Sound> sounds;
  const Sound* find(std::string_view name) const;
};

/// Result of reading a recipe: `ok` false means `error` says where and what, e.g.
/// "sounds[2] \"Win\": voices[0]: \"freq\" must be between 20 and 11025 Hz".
struct RecipeResult {
  bool ok = false;
  Recipe recipe;
  std::string error;
};

/// Reads a recipe from its JSON text; rejects malformed JSON, unknown members, wrong types
/// and values out of range.
RecipeResult parseRecipe(std::string_view text);

/// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; 0 when the name is bad.
double noteFrequency(std::string_view name);

}  // namespace synth
