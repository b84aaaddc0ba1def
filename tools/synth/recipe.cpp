#include "tools/synth/recipe.h"

#include <cmath>
#include <set>
#include <sstream>

#include "tools/synth/json.h"

namespace synth {

const Sound* Recipe::find(std::string_view name) const {
  for (const auto& sound : sounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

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
    --semitone;
    ++pos;
  }
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return 0.0;
  int octave = name[pos] - '0';
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

constexpr double kNyquist = kSampleRate / 2.0;

std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string withArticle(json::Kind kind) {
  bool vowel = kind == json::Kind::Array || kind == json::Kind::Object;
  return std::string(vowel ? "an " : "a ") + json::kindName(kind);
}

/// Reads the members of one JSON object, remembering which were used, so that anything left
/// over is reported as unknown. The first problem found wins; later checks do nothing.
class Fields {
 public:
  Fields(const json::Value& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  bool ok() const { return error_.empty(); }

  bool fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
    return false;
  }

  const json::Value* get(const char* key, json::Kind kind, bool required) {
    used_.insert(key);
    const json::Value* value = object_.find(key);
    if (value == nullptr) {
      if (required) fail(std::string("missing \"") + key + "\"");
      return nullptr;
    }
    if (value->kind != kind) {
      fail(std::string("\"") + key + "\" must be " + withArticle(kind) + ", not " +
           withArticle(value->kind));
      return nullptr;
    }
    return value;
  }

  /// A number in [lo, hi]; `unit` is appended to the range in the message.
  void number(const char* key, double& out, double lo, double hi, bool required,
              const char* unit = "") {
    if (!ok()) return;
    const json::Value* v = get(key, json::Kind::Number, required);
    if (v == nullptr) return;
    if (v->number < lo || v->number > hi) {
      fail(std::string("\"") + key + "\" must be between " + fmt(lo) + " and " + fmt(hi) + unit +
           ", not " + fmt(v->number));
      return;
    }
    out = v->number;
  }

  void integer(const char* key, int& out, int lo, int hi) {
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
    if (const json::Value* v = get(key, json::Kind::Bool, false)) out = v->boolean;
  }

  const std::string* string(const char* key, bool required) {
    if (!ok()) return nullptr;
    const json::Value* v = get(key, json::Kind::String, required);
    return v ? &v->text : nullptr;
  }

  const json::Value* array(const char* key, bool required) {
    if (!ok()) return nullptr;
    return get(key, json::Kind::Array, required);
  }

  const json::Value* object(const char* key) {
    if (!ok()) return nullptr;
    return get(key, json::Kind::Object, false);
  }

  /// Reports the first member that no read asked for.
  void rejectUnknown() {
    if (!ok()) return;
    for (const auto& [name, value] : object_.members) {
      if (used_.count(name) == 0) {
        fail("unknown member \"" + name + "\"");
        return;
      }
    }
  }

  const std::string& where() const { return where_; }

 private:
  const json::Value& object_;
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
  const json::Value* v = parent.object("envelope");
  if (v == nullptr) return;
  Fields f(*v, parent.where() + ": envelope", error);
  f.number("attack", env.attack, 0.0, 10.0, false, " s");
  f.number("decay", env.decay, 0.0, 10.0, false, " s");
  f.number("sustain", env.sustain, 0.0, 1.0, false);
  f.number("release", env.release, 0.0, 10.0, false, " s");
  f.rejectUnknown();
}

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
    if (beatsText.empty() || end == nullptr || *end != '\0' || !(note.beats > 0.0) ||
        note.beats > 64.0) {
      f.fail("note \"" + token + "\" must last more than 0 and at most 64 beats");
      return;
    }
    notes.push_back(note);
  }
  if (notes.empty()) f.fail("\"notes\" holds no notes");
}

void readVoice(const json::Value& v, const std::string& where, Voice& voice, std::string& error) {
  if (v.kind != json::Kind::Object) {
    error = where + ": a voice must be an object";
    return;
  }
  Fields f(v, where, error);
  const std::string* type = f.string("type", true);
  if (!f.ok()) return;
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
          break;
        }
      }
      voice.pattern = *pattern;
      break;
    }
  }
  f.rejectUnknown();
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

void readSound(const json::Value& v, const std::string& where, Sound& sound, std::string& error) {
  if (v.kind != json::Kind::Object) {
    error = where + ": a sound must be an object";
    return;
  }
  std::string place = where;
  if (const json::Value* n = v.find("name"); n != nullptr && n->kind == json::Kind::String) {
    place += " \"" + n->text + "\"";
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
  const json::Value* voices = f.array("voices", true);
  if (!f.ok()) return;
  if (voices->items.empty()) {
    f.fail("\"voices\" is empty");
    return;
  }
  for (size_t i = 0; i < voices->items.size() && error.empty(); ++i) {
    Voice voice;
    readVoice(voices->items[i], place + ": voices[" + std::to_string(i) + "]", voice, error);
    sound.voices.push_back(std::move(voice));
  }
  f.rejectUnknown();
}

}  // namespace

RecipeResult parseRecipe(std::string_view text) {
  RecipeResult result;
  json::ParseResult doc = json::parse(text);
  if (!doc.ok) {
    result.error = "not valid JSON: " + doc.error;
    return result;
  }
  if (doc.value.kind != json::Kind::Object) {
    result.error = "the recipe must be a JSON object";
    return result;
  }
  std::string error;
  Fields f(doc.value, "recipe", error);
  double rate = kSampleRate;
  f.number("sampleRate", rate, 1.0, 1e6, false);
  if (f.ok() && rate != kSampleRate) f.fail("\"sampleRate\" must be 22050");
  const json::Value* sounds = f.array("sounds", true);
  if (f.ok()) {
    std::set<std::string> names;
    for (size_t i = 0; i < sounds->items.size() && error.empty(); ++i) {
      Sound sound;
      readSound(sounds->items[i], "sounds[" + std::to_string(i) + "]", sound, error);
      if (!error.empty()) break;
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
    result.recipe = Recipe{};
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace synth
