/*
 * Checks how recipe text becomes sounds, voices and notes, and how bad recipes are refused. One
 * test reads a full recipe field by field and another pins note names to frequencies. The rest is
 * a table of label, text and expected message, built from shared fragments by withVoice and
 * withSound, turned into parameters by badCases and run by RecipeMalformed. Table rows break one
 * rule at a time around otherwise plain input, so the message that comes back can be tied to that
 * rule.
 */
#include "tools/synth/recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(Recipe, ReadsEveryVoiceKindWithItsFields) {
  // The two sounds together use the four voice types: tone and noise in the first, notes and drums
  // in the second. Optional fields are given values here so that a field dropped by the parser
  // shows up as a mismatch.
  auto r = synth::parseRecipe(R"({
    "sampleRate": 22050,
    "sounds": [
      {"name": "Blip", "length": 0.5, "gain": 0.7, "voices": [
        {"type": "tone", "wave": "square", "freq": 440, "toFreq": 880, "duration": 0.2,
         "start": 0.1, "volume": 0.5,
         "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.4, "release": 0.1}},
        {"type": "noise", "duration": 0.1, "cutoff": 800, "toCutoff": 200}]},
      {"name": "Tune_2", "length": 4, "loop": true, "voices": [
        {"type": "notes", "wave": "triangle", "tempo": 120, "gate": 0.5, "repeat": 2,
         "notes": "A4/1 R/0.5 C#5/0.5 Bb3/2"},
        {"type": "drums", "tempo": 120, "step": 0.25, "pattern": "k.h.s.h."}]}
    ]})");
  ASSERT_TRUE(r.ok) << r.error;
  // The size checks are fatal because the lines after them index into the vectors.
  ASSERT_EQ(r.recipe.sounds.size(), 2u);
  const synth::Sound& blip = r.recipe.sounds[0];
  EXPECT_EQ(blip.name, "Blip");
  EXPECT_DOUBLE_EQ(blip.length, 0.5);
  // The first sound has no "loop" member, so this also pins the default to false.
  EXPECT_FALSE(blip.loop);
  EXPECT_DOUBLE_EQ(blip.gain, 0.7);
  ASSERT_EQ(blip.voices.size(), 2u);
  const synth::Voice& tone = blip.voices[0];
  EXPECT_EQ(tone.type, synth::VoiceType::Tone);
  EXPECT_EQ(tone.wave, synth::Wave::Square);
  EXPECT_DOUBLE_EQ(tone.frequency, 440);
  EXPECT_DOUBLE_EQ(tone.toFrequency, 880);
  EXPECT_DOUBLE_EQ(tone.start, 0.1);
  EXPECT_DOUBLE_EQ(tone.envelope.sustain, 0.4);
  EXPECT_DOUBLE_EQ(tone.envelope.release, 0.1);
  // Voices keep the order of the text, so index 1 is the noise voice.
  EXPECT_DOUBLE_EQ(blip.voices[1].cutoff, 800);
  EXPECT_DOUBLE_EQ(blip.voices[1].toCutoff, 200);

  const synth::Sound* tune = r.recipe.find("Tune_2");
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->loop);
  const synth::Voice& notes = tune->voices[0];
  EXPECT_EQ(notes.repeat, 2);
  // Spaces separate the notes and a slash separates name from beats, so the string yields four
  // entries, the rest included.
  ASSERT_EQ(notes.notes.size(), 4u);
  EXPECT_NEAR(notes.notes[0].frequency, 440.0, 1e-9);
  // A rest stays in the list with frequency 0 and its own beats, because it must still take up
  // time in the tune.
  EXPECT_EQ(notes.notes[1].frequency, 0.0);  // rest
  EXPECT_DOUBLE_EQ(notes.notes[1].beats, 0.5);
  // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.365. Bb3 lies eleven below: 440 *
  // 2^(-11/12) = 233.082.
  EXPECT_NEAR(notes.notes[2].frequency, 554.365, 1e-3);
  EXPECT_NEAR(notes.notes[3].frequency, 233.082, 1e-3);
  EXPECT_EQ(tune->voices[1].pattern, "k.h.s.h.");
  EXPECT_DOUBLE_EQ(tune->voices[1].step, 0.25);
  EXPECT_EQ(r.recipe.find("Nope"), nullptr);
}

TEST(Recipe, NoteNamesFollowEqualTemperament) {
  struct Case {
    const char* name;
    double hz;
  };
  // The octave number changes at C and not at A, so C4 is nine semitones below A4: 440 * 2^(-9/12)
  // = 261.626. Db4 and C#4 are two spellings of one pitch and must agree.
  for (const Case& c :
       {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.626}, Case{"Db4", 277.183},
        Case{"C#4", 277.183}, Case{"B0", 30.868}, Case{"G8", 6271.927}}) {
    EXPECT_NEAR(synth::noteFrequency(c.name), c.hz, 1e-3) << c.name;
  }
  // Frequency 0 is the answer for a name that cannot be read: no octave, an unknown or lower-case
  // letter, a doubled sharp, or an octave out of range. "R" gives 0 here too, so 0 alone does not
  // tell a rest from a misspelt note; the table below expects "H4/1" to be an error while "R/0.5"
  // is accepted above.
  for (const char* bad : {"", "A", "H4", "a4", "A#", "A9", "A44", "C##4", "R"}) {
    EXPECT_EQ(synth::noteFrequency(bad), 0.0) << bad;
  }
}

// One row of the table. The pointers own nothing, so the strings behind them must outlive the
// tests. The label ends up in the test's name.
struct Bad {
  const char* label;
  const char* text;
  const char* error;  // part of the message the author must see
};

// Takes whole voice objects with their braces and puts them into a sound that is otherwise valid,
// named "S" and one second long. Text such as {...}, {...} gives two voices, which is how the
// "voices[1]" case is made.
std::string withVoice(const std::string& voice) {
  return R"({"sounds": [{"name": "S", "length": 1, "voices": [)" + voice + "]}]}";
}

// Takes the members that follow "name", without a leading comma since one is already written. It
// supplies neither length nor voices, so a case can leave either out.
std::string withSound(const std::string& fields) {
  return R"({"sounds": [{"name": "S", )" + fields + "}]}";
}

class RecipeMalformed : public testing::TestWithParam<Bad> {};

TEST_P(RecipeMalformed, IsRejectedWithAClearError) {
  const Bad& b = GetParam();
  auto r = synth::parseRecipe(b.text);
  EXPECT_FALSE(r.ok);
  // A failed parse must hand back no sounds at all, even when an earlier one was good: in the
  // "duplicate sound" case sounds[0] is valid and only sounds[1] is refused.
  EXPECT_TRUE(r.recipe.sounds.empty());
  // Many fragments include the path to the fault, such as sounds[0] "S": voices[1], so the match
  // also proves that the right place is named.
  EXPECT_NE(r.error.find(b.error), std::string::npos) << "got: " << r.error;
}

// Has no braces, so a case can append one more member before closing the object, as in "{" + kTone
// + R"(, "volume": 2})".
const std::string kTone = R"("type": "tone", "freq": 440, "duration": 0.1)";
// Must stay below kTone: objects at namespace scope in one source file are initialised in the
// order they are defined, and this one reads kTone's characters.
const std::string kOk = R"("length": 1, "voices": [{)" + kTone + "}]";

// Kept as strings so the table below can be built from pieces.
const std::string kCases[][3] = {
    {"not json", "{\"sounds\": [", "not valid JSON: line 1, column 13"},
    {"repeated member", "{\"sounds\": [], \"sounds\": []}", "duplicate member \"sounds\""},
    {"not a number", "{\"sounds\": [], \"sampleRate\": NaN}", "not valid JSON: line 1"},
    {"after the document", "{\"sounds\": []} x", "not valid JSON: line 1"},
    {"top level array", "[]", "must be a JSON object"},
    {"no sounds", "{}", "recipe: missing \"sounds\""},
    {"sounds not array", "{\"sounds\": {}}", "\"sounds\" must be an array, not an object"},
    {"unknown top member", "{\"sounds\": [], \"rate\": 1}", "recipe: unknown member \"rate\""},
    {"other sample rate", "{\"sampleRate\": 44100, \"sounds\": []}", "must be 22050"},
    {"sound not object", "{\"sounds\": [3]}", "sounds[0]: a sound must be an object"},
    {"sound without name", "{\"sounds\": [{\"length\": 1}]}", "sounds[0]: missing \"name\""},
    {"name with slash", R"({"sounds": [{"name": "../x", )" + kOk + "}]}", "\"name\" must be"},
    {"empty name", R"({"sounds": [{"name": "", "length": 1, "voices": []}]})", "\"name\" must be"},
    {"duplicate sound",
     R"({"sounds": [{"name": "S", )" + kOk + R"(}, {"name": "S", )" + kOk + "}]}",
     "sounds[1]: a second sound named \"S\""},
    {"no length", withSound(R"("voices": [{)" + kTone + "}]"),
     "sounds[0] \"S\": missing \"length\""},
    {"length as text", withSound(R"("length": "1", "voices": [])"),
     "\"length\" must be a number, not a string"},
    {"negative length", withSound(R"("length": -1, "voices": [])"), "\"length\" must be between"},
    {"length too long", withSound(R"("length": 61, "voices": [])"), "and 60 s, not 61"},
    {"loop not bool", withSound(R"("loop": 1, )" + kOk), "\"loop\" must be a boolean"},
    {"gain above one", withSound(R"("gain": 1.5, )" + kOk), "\"gain\" must be between 0 and 1"},
    {"misspelt member", withSound(R"("lenght": 1, )" + kOk), "unknown member \"lenght\""},
    {"no voices", withSound(R"("length": 1, "voices": [])"), "\"voices\" is empty"},
    {"voice not object", withVoice("7"), "voices[0]: a voice must be an object"},
    {"voice without type", withVoice(R"({"freq": 440})"), "voices[0]: missing \"type\""},
    {"unknown voice type", withVoice(R"({"type": "chord"})"), "unknown voice type \"chord\""},
    {"unknown wave", withVoice(R"({"type": "tone", "wave": "pulse", "freq": 440, "duration": 1})"),
     "unknown wave \"pulse\""},
    {"tone without freq", withVoice(R"({"type": "tone", "duration": 1})"), "missing \"freq\""},
    {"freq above nyquist", withVoice(R"({"type": "tone", "freq": 12000, "duration": 1})"),
     "\"freq\" must be between 20 and 11025 Hz, not 12000"},
    {"zero duration", withVoice(R"({"type": "tone", "freq": 440, "duration": 0})"),
     "\"duration\" must be between"},
    {"negative start", withVoice("{" + kTone + R"(, "start": -1})"), "\"start\" must be between"},
    {"volume above one", withVoice("{" + kTone + R"(, "volume": 2})"),
     "\"volume\" must be between"},
    {"unknown tone member", withVoice("{" + kTone + R"(, "pattern": "k"})"),
     "voices[0]: unknown member \"pattern\""},
    {"envelope not object", withVoice("{" + kTone + R"(, "envelope": 1})"),
     "\"envelope\" must be an object, not a number"},
    {"sustain above one", withVoice("{" + kTone + R"(, "envelope": {"sustain": 1.2}})"),
     "voices[0]: envelope: \"sustain\" must be between 0 and 1"},
    {"unknown envelope member", withVoice("{" + kTone + R"(, "envelope": {"hold": 1}})"),
     "envelope: unknown member \"hold\""},
    {"toCutoff alone", withVoice(R"({"type": "noise", "duration": 1, "toCutoff": 300})"),
     "\"toCutoff\" needs \"cutoff\""},
    {"notes without tempo", withVoice(R"({"type": "notes", "notes": "C4/1"})"),
     "missing \"tempo\""},
    {"zero tempo", withVoice(R"({"type": "notes", "tempo": 0, "notes": "C4/1"})"),
     "\"tempo\" must be between 20 and 400"},
    {"note without beats", withVoice(R"({"type": "notes", "tempo": 90, "notes": "C4/1 E4"})"),
     "note \"E4\" needs \"/beats\""},
    {"bad note name", withVoice(R"({"type": "notes", "tempo": 90, "notes": "H4/1"})"),
     "bad note name \"H4\""},
    {"zero beats", withVoice(R"({"type": "notes", "tempo": 90, "notes": "C4/0"})"),
     "note \"C4/0\" must last more than 0"},
    {"beats not a number", withVoice(R"({"type": "notes", "tempo": 90, "notes": "C4/1x"})"),
     "note \"C4/1x\" must last"},
    {"no notes", withVoice(R"({"type": "notes", "tempo": 90, "notes": "  "})"),
     "\"notes\" holds no notes"},
    {"fractional repeat",
     withVoice(R"({"type": "notes", "tempo": 90, "notes": "C4/1", "repeat": 1.5})"),
     "\"repeat\" must be a whole number"},
    {"gate zero", withVoice(R"({"type": "notes", "tempo": 90, "notes": "C4/1", "gate": 0})"),
     "\"gate\" must be between"},
    {"drum letter", withVoice(R"({"type": "drums", "tempo": 90, "pattern": "k.x"})"),
     "only k, s, h and '.', not 'x'"},
    {"empty pattern", withVoice(R"({"type": "drums", "tempo": 90, "pattern": ""})"),
     "\"pattern\" is empty"},
    {"second voice bad", withVoice("{" + kTone + R"(}, {"type": "noise"})"),
     "sounds[0] \"S\": voices[1]: missing \"duration\""},
};

std::vector<Bad> badCases() {
  std::vector<Bad> out;
  // Bad keeps only the c_str() pointers. They stay valid because kCases is constant and lives
  // until the program ends; strings built locally here would be gone before the tests run.
  for (const auto& c : kCases) out.push_back(Bad{c[0].c_str(), c[1].c_str(), c[2].c_str()});
  return out;
}

// The last argument names each test after its label instead of its index, so a failure can be
// found in the table by name.
INSTANTIATE_TEST_SUITE_P(Cases, RecipeMalformed, testing::ValuesIn(badCases()),
                         [](const testing::TestParamInfo<Bad>& info) {
                           std::string name = info.param.label;
                           for (char& c : name) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "name with slash" becomes name_with_slash. Labels must
                             // still differ after this, since duplicate names are refused. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
