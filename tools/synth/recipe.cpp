/*
 * Turns recipe text into checked Sound, Voice and Note data, and note names into frequencies.
 * parseRecipe() first has parseText() build the JSON tree, then goes down it through readSound()
 * and readVoice() to the envelope and the notes. Each object is read through its own Fields, but
 * they share one error string: the first problem fills it, and later reads then do nothing.
 * rejectUnknown() comes last for an object, since it relies on the known members having been asked
 * for by then. A failure gives a message with its place and no sounds.
 */
#include "tools/synth/recipe.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace synth {

const Sound* Recipe::find(std::string_view name) const {
  for (const auto& sound : sounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

// Works out the MIDI number and from it the equal-tempered pitch, with number 69 at 440 Hz; 0
// marks a bad name. A4 is (4 + 1) * 12 + 9 = 69, so 440; C5 is 72, so 440 * 2^(3/12), about
// 523.25.
double noteFrequency(std::string_view name) {
  if (name.size() < 2) return 0.0;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0.0;
  int semitone = kSemitone[letter - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    // Cb4 goes to -1, which the sum below turns into 59, the same as B3, so no wrap is needed.
    --semitone;
    ++pos;
  }
  // The length test comes first, so "C#" ends here before name[pos] reads past the view. Exactly
  // one octave digit may remain.
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return 0.0;
  int octave = name[pos] - '0';
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

constexpr double kNyquist = kSampleRate / 2.0;

// Stream output drops trailing zeros, so a limit shows as 0.05 where std::to_string would give
// 0.050000.
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

using Json = nlohmann::ordered_json;

enum class Kind { Null, Bool, Number, String, Array, Object };

Kind kindOf(const Json& v) {
  if (v.is_boolean()) return Kind::Bool;
  if (v.is_number()) return Kind::Number;
  if (v.is_string()) return Kind::String;
  if (v.is_array()) return Kind::Array;
  if (v.is_object()) return Kind::Object;
  return Kind::Null;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return "boolean";
    case Kind::Number:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
    case Kind::Null:
      break;
  }
  return "null";
}

std::string withArticle(Kind kind) {
  bool vowel = kind == Kind::Array || kind == Kind::Object;
  return std::string(vowel ? "an " : "a ") + kindName(kind);
}

/// The member `key` of an object, or nullptr.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

/// Parses the recipe text; on failure `error` says where ("line L, column C: ...") or which
/// member an object repeats (a repeated member would silently take the last value).
Json parseText(std::string_view text, std::string& error) {
  std::vector<std::set<std::string>> open;  // the keys of the objects being read
  std::string repeated;
  // Each open object has its own set of seen keys, so two sounds may both have "name" while one
  // object may not repeat it. Returning true keeps the parsed value in the tree.
  Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty()) {
      if (!open.back().insert(parsed.get<std::string>()).second && repeated.empty())
        repeated = parsed.get<std::string>();
    }
    return true;
  };
  try {
    Json doc = Json::parse(text.begin(), text.end(), watch);
    if (!repeated.empty()) error = "duplicate member \"" + repeated + "\"";
    return doc;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    size_t at = what.find(" at line ");
    error = at == std::string::npos ? what : what.substr(at + 4);
    return Json();
  }
}

/// Reads the members of one JSON object, remembering which were used, so that anything left
/// over is reported as unknown. The first problem found wins; later checks do nothing.
class Fields {
 public:
  // Keeps references to the object and the error string, so both must outlive it; the shared
  // string is what lets a failure in an envelope stop the voice and the sound around it.
  Fields(const Json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  bool ok() const { return error_.empty(); }

  bool fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
    return false;
  }

  // Marks the key as used and checks its kind. nullptr means absent or failed; ok() tells the two
  // apart.
  const Json* get(const char* key, Kind kind, bool required) {
    used_.insert(key);
    const Json* value = member(object_, key);
    if (value == nullptr) {
      if (required) fail(std::string("missing \"") + key + "\"");
      return nullptr;
    }
    if (kindOf(*value) != kind) {
      fail(std::string("\"") + key + "\" must be " + withArticle(kind) + ", not " +
           withArticle(kindOf(*value)));
      return nullptr;
    }
    return value;
  }

  /// A number in [lo, hi]; `unit` is appended to the range in the message.
  void number(const char* key, double& out, double lo, double hi, bool required,
              const char* unit = "") {
    if (!ok()) return;
    const Json* v = get(key, Kind::Number, required);
    if (v == nullptr) return;
    double number = v->get<double>();
    if (number < lo || number > hi) {
      fail(std::string("\"") + key + "\" must be between " + fmt(lo) + " and " + fmt(hi) + unit +
           ", not " + fmt(number));
      return;
    }
    // Reached only by an accepted value, so an absent or refused member leaves the caller's
    // default.
    out = number;
  }

  void integer(const char* key, int& out, int lo, int hi) {
    // Starts from the present value, so an absent member passes the whole-number test and out
    // keeps its value. 2.0 is accepted, 2.5 is not.
    double value = out;
    number(key, value, lo, hi, false);
    if (!ok()) return;
    if (value != std::floor(value)) {
      fail(std::string("\"") + key + "\" must be a whole number");
      return;
    }
    out = static_cast<int>(value);
  }

  void boolean(const char* key, bool& out) {
    if (!ok()) return;
    if (const Json* v = get(key, Kind::Bool, false)) out = v->get<bool>();
  }

  const std::string* string(const char* key, bool required) {
    if (!ok()) return nullptr;
    const Json* v = get(key, Kind::String, required);
    // Points into the JSON tree, so it is valid only as long as the document lives.
    return v ? &v->get_ref<const std::string&>() : nullptr;
  }

  const Json* array(const char* key, bool required) {
    if (!ok()) return nullptr;
    return get(key, Kind::Array, required);
  }

  const Json* object(const char* key) {
    if (!ok()) return nullptr;
    return get(key, Kind::Object, false);
  }

  /// Reports the first member that no read asked for.
  void rejectUnknown() {
    if (!ok()) return;
    for (const auto& item : object_.items()) {
      if (used_.count(item.key()) == 0) {
        fail("unknown member \"" + item.key() + "\"");
        return;
      }
    }
  }

  const std::string& where() const { return where_; }

 private:
  const Json& object_;
  std::string where_;
  std::string& error_;
  std::set<std::string> used_;
};

bool readWave(Fields& f, Wave& wave) {
  const std::string* name = f.string("wave", false);
  if (!f.ok()) return false;
  if (name == nullptr) return true;
  if (*name == "sine") {
    wave = Wave::Sine;
  } else if (*name == "square") {
    wave = Wave::Square;
  } else if (*name == "triangle") {
    wave = Wave::Triangle;
  } else if (*name == "saw") {
    wave = Wave::Saw;
  } else {
    return f.fail("unknown wave \"" + *name + "\" (sine, square, triangle or saw)");
  }
  return true;
}

void readEnvelope(Fields& parent, Envelope& env, std::string& error) {
  const Json* v = parent.object("envelope");
  if (v == nullptr) return;
  // The place grows at each level, giving messages such as: sounds[2] "jump": voices[0]: envelope:
  // "attack" must be between 0 and 10 s, not 12.
  Fields f(*v, parent.where() + ": envelope", error);
  f.number("attack", env.attack, 0.0, 10.0, false, " s");
  f.number("decay", env.decay, 0.0, 10.0, false, " s");
  f.number("sustain", env.sustain, 0.0, 1.0, false);
  f.number("release", env.release, 0.0, 10.0, false, " s");
  f.rejectUnknown();
}

// Splits on white space and each token at its first slash: "C5/1 R/0.5" gives a 523.25 Hz note of
// one beat and a rest of half a beat.
void readNotes(Fields& f, const std::string& text, std::vector<Note>& notes) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    size_t slash = token.find('/');
    if (slash == std::string::npos) {
      f.fail("note \"" + token + "\" needs \"/beats\", as in C5/1");
      return;
    }
    std::string pitch = token.substr(0, slash);
    std::string beatsText = token.substr(slash + 1);
    Note note;
    if (pitch != "R") {
      note.frequency = noteFrequency(pitch);
      if (note.frequency <= 0.0) {
        f.fail("bad note name \"" + pitch + "\" (C0 to B8 with # or b, or R for a rest)");
        return;
      }
    }
    char* end = nullptr;
    note.beats = std::strtod(beatsText.c_str(), &end);
    // *end catches text left after the number, as in "1/2"; !(beats > 0) is written so that NaN
    // fails too, and the upper limit stops infinity.
    if (beatsText.empty() || end == nullptr || *end != '\0' || !(note.beats > 0.0) ||
        note.beats > 64.0) {
      f.fail("note \"" + token + "\" must last more than 0 and at most 64 beats");
      return;
    }
    notes.push_back(note);
  }
  if (notes.empty()) f.fail("\"notes\" holds no notes");
}

void readVoice(const Json& v, const std::string& where, Voice& voice, std::string& error) {
  if (!v.is_object()) {
    error = where + ": a voice must be an object";
    return;
  }
  Fields f(v, where, error);
  const std::string* type = f.string("type", true);
  if (!f.ok()) return;
  // The type is settled first because it decides which members are asked for below: "cutoff" in a
  // tone is not read, so rejectUnknown() reports it.
  if (*type == "tone") {
    voice.type = VoiceType::Tone;
  } else if (*type == "noise") {
    voice.type = VoiceType::Noise;
  } else if (*type == "notes") {
    voice.type = VoiceType::Notes;
  } else if (*type == "drums") {
    voice.type = VoiceType::Drums;
  } else {
    f.fail("unknown voice type \"" + *type + "\" (tone, noise, notes or drums)");
    return;
  }
  f.number("start", voice.start, 0.0, kMaxLength, false, " s");
  f.number("volume", voice.volume, 0.0, 1.0, false);
  readEnvelope(f, voice.envelope, error);
  switch (voice.type) {
    case VoiceType::Tone:
      readWave(f, voice.wave);
      f.number("freq", voice.frequency, 20.0, kNyquist, true, " Hz");
      f.number("toFreq", voice.toFrequency, 20.0, kNyquist, false, " Hz");
      f.number("duration", voice.duration, 0.001, kMaxLength, true, " s");
      break;
    case VoiceType::Noise:
      f.number("duration", voice.duration, 0.001, kMaxLength, true, " s");
      f.number("cutoff", voice.cutoff, 20.0, kNyquist, false, " Hz");
      f.number("toCutoff", voice.toCutoff, 20.0, kNyquist, false, " Hz");
      // An accepted cutoff is at least 20, so 0 here can only be a default left in place.
      if (f.ok() && voice.toCutoff > 0.0 && voice.cutoff == 0.0) {
        f.fail("\"toCutoff\" needs \"cutoff\"");
      }
      break;
    case VoiceType::Notes: {
      readWave(f, voice.wave);
      f.number("tempo", voice.tempo, 20.0, 400.0, true, " beats a minute");
      f.number("gate", voice.gate, 0.05, 1.0, false);
      f.integer("repeat", voice.repeat, 1, 256);
      const std::string* notes = f.string("notes", true);
      if (f.ok()) readNotes(f, *notes, voice.notes);
      break;
    }
    case VoiceType::Drums: {
      f.number("tempo", voice.tempo, 20.0, 400.0, true, " beats a minute");
      f.number("step", voice.step, 0.0625, 16.0, false, " beats");
      f.integer("repeat", voice.repeat, 1, 256);
      const std::string* pattern = f.string("pattern", true);
      if (!f.ok()) break;
      if (pattern->empty()) {
        f.fail("\"pattern\" is empty");
        break;
      }
      for (char c : *pattern) {
        if (c != 'k' && c != 's' && c != 'h' && c != '.') {
          f.fail(std::string("\"pattern\" may hold only k, s, h and '.', not '") + c + "'");
          // Leaves the for loop, not the case; the pattern is still stored, but the recorded error
          // makes parseRecipe() discard the recipe.
          break;
        }
      }
      voice.pattern = *pattern;
      break;
    }
  }
  f.rejectUnknown();
}

// main.cpp builds the output file name from this, so path separators and dots are kept out. The
// explicit ranges also refuse non-ASCII letters, whatever the locale.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

void readSound(const Json& v, const std::string& where, Sound& sound, std::string& error) {
  if (!v.is_object()) {
    error = where + ": a sound must be an object";
    return;
  }
  std::string place = where;
  // Peeks at the name ahead of its check, so that messages about this sound can quote it beside
  // its index.
  if (const Json* n = member(v, "name"); n != nullptr && n->is_string()) {
    place += " \"" + n->get<std::string>() + "\"";
  }
  Fields f(v, place, error);
  const std::string* name = f.string("name", true);
  if (!f.ok()) return;
  if (!validName(*name)) {
    f.fail("\"name\" must be 1 to 64 letters, digits or '_'");
    return;
  }
  sound.name = *name;
  f.number("length", sound.length, 0.01, kMaxLength, true, " s");
  f.boolean("loop", sound.loop);
  f.number("gain", sound.gain, 0.0, 1.0, false);
  const Json* voices = f.array("voices", true);
  if (!f.ok()) return;
  if (voices->empty()) {
    f.fail("\"voices\" is empty");
    return;
  }
  // Stopping at the first error matters: readVoice() assigns its not-an-object message directly,
  // which would overwrite an earlier one.
  for (size_t i = 0; i < voices->size() && error.empty(); ++i) {
    Voice voice;
    readVoice((*voices)[i], place + ": voices[" + std::to_string(i) + "]", voice, error);
    sound.voices.push_back(std::move(voice));
  }
  f.rejectUnknown();
}

}  // namespace

RecipeResult parseRecipe(std::string_view text) {
  RecipeResult result;
  std::string problem;
  Json doc = parseText(text, problem);
  if (!problem.empty()) {
    result.error = "not valid JSON: " + problem;
    return result;
  }
  if (!doc.is_object()) {
    result.error = "the recipe must be a JSON object";
    return result;
  }
  std::string error;
  Fields f(doc, "recipe", error);
  // Preset to the one accepted rate, so a recipe without the member passes.
  double rate = kSampleRate;
  f.number("sampleRate", rate, 1.0, 1e6, false);
  if (f.ok() && rate != kSampleRate) f.fail("\"sampleRate\" must be 22050");
  const Json* sounds = f.array("sounds", true);
  if (f.ok()) {
    std::set<std::string> names;
    // An empty array passes, giving a recipe without sounds, whereas a sound without voices is
    // refused.
    for (size_t i = 0; i < sounds->size() && error.empty(); ++i) {
      Sound sound;
      readSound((*sounds)[i], "sounds[" + std::to_string(i) + "]", sound, error);
      if (!error.empty()) break;
      // Names must be unique because find() returns the first match and each name becomes one
      // output file.
      if (!names.insert(sound.name).second) {
        error = "sounds[" + std::to_string(i) + "]: a second sound named \"" + sound.name + "\"";
        break;
      }
      result.recipe.sounds.push_back(std::move(sound));
    }
  }
  f.rejectUnknown();
  if (!error.empty()) {
    result.error = error;
    // Drops the sounds read before the failure, so the caller gets no half-filled recipe.
    result.recipe = Recipe{};
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace synth
