/*
 * Builds a sound by adding its voices into one buffer of doubles, then scales the finished mix and
 * rounds it to 16 bits. render() owns the buffer and gives each voice its own noise generator;
 * renderVoice() splits the voice into timed calls of tone() and noise(), which add their samples
 * to the shared mix. Gain, peak scaling and the end fade work on the sum, so they must come after
 * the last voice.
 */
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

/// The mix being built; writes past the end wrap (looping sounds) or are dropped.
class Mix {
 public:
  Mix(size_t size, bool loop) : samples_(size, 0.0), loop_(loop) {}

  void add(long long index, double value) {
    // The empty check also keeps the modulo below from dividing by zero.
    if (index < 0 || samples_.empty()) return;
    size_t i = static_cast<size_t>(index);
    if (i >= samples_.size()) {
      if (!loop_) return;
      i %= samples_.size();
    }
    samples_[i] += value;
  }

  std::vector<double>& samples() { return samples_; }

 private:
  std::vector<double> samples_;
  bool loop_;
};

/// Level of an envelope `t` seconds after the note began, the note being held `held` seconds.
double envelopeAt(const Envelope& env, double t, double held) {
  auto ads = [&](double x) {
    if (x < env.attack) return env.attack > 0.0 ? x / env.attack : 1.0;
    x -= env.attack;
    if (x < env.decay) return 1.0 - (1.0 - env.sustain) * (x / env.decay);
    return env.sustain;
  };
  if (t < held) return ads(t);
  if (env.release <= 0.0) return 0.0;
  double after = t - held;
  if (after >= env.release) return 0.0;
  // Release falls from the level reached at `held`, so a note let go during its attack does not
  // jump: attack 0.1, held 0.05 and release 0.1 give 0.5 * 0.5 = 0.25 at t = 0.1.
  return ads(held) * (1.0 - after / env.release);
}

double waveAt(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * phase);
    case Wave::Square:
      return phase < 0.5 ? 0.6 : -0.6;  // squares sound louder: evened out
    case Wave::Triangle:
      return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Saw:
      return (2.0 * phase - 1.0) * 0.7;
  }
  return 0.0;
}

/// Frequency swept exponentially from `from` to `to` over `span` seconds, then held.
double sweepAt(double from, double to, double span, double t) {
  if (to <= 0.0 || span <= 0.0) return from;
  // Capping k at 1 holds the end frequency through the release. From 150 to 45 Hz, the halfway
  // point is 150 * sqrt(0.3), about 82 Hz.
  double k = std::min(1.0, t / span);
  return from * std::pow(to / from, k);
}

// Xorshift generator giving values from just above -1 up to 1. The state must not be 0, because it
// would then stay 0.
struct Rng {
  uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

// Mixes the voice index into a hash of the name, so voices of one sound get different noise; 0 is
// replaced because Rng cannot leave it.
uint32_t seedOf(const std::string& name, size_t voice) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  h ^= static_cast<uint32_t>(voice + 1) * 2654435761u;
  return h == 0 ? 1u : h;
}

long long toSample(double seconds) {
  return std::llround(seconds * kRate);
}

void tone(Mix& mix, double start, Wave wave, double from, double to, double held,
          const Envelope& env, double volume) {
  double total = held + env.release;
  long long first = toSample(start);
  long long count = toSample(total);
  double phase = 0.0;
  for (long long n = 0; n < count; ++n) {
    double t = n / kRate;
    double level = envelopeAt(env, t, held);
    mix.add(first + n, volume * level * waveAt(wave, phase));
    // Summing the phase in cycles keeps the wave continuous while the frequency sweeps. At 441 Hz
    // each sample adds 0.02, a cycle of 50 samples; dropping whole cycles keeps the 0..1 range
    // waveAt() relies on.
    phase += sweepAt(from, to, held, t) / kRate;
    phase -= std::floor(phase);
  }
}

/// Low-passed noise (white when `cutoff` is 0); `highPass` keeps what the filter removes.
void noise(Mix& mix, double start, double held, double cutoff, double toCutoff, const Envelope& env,
           double volume, Rng& rng, bool highPass = false) {
  long long first = toSample(start);
  long long count = toSample(held + env.release);
  double low = 0.0;
  for (long long n = 0; n < count; ++n) {
    double t = n / kRate;
    double x = rng.next();
    double y = x;
    if (cutoff > 0.0) {
      double fc = sweepAt(cutoff, toCutoff, held, t);
      // The filter leaves a / (2 - a) of white noise's power, hence the square root below. At 5000
      // Hz a is about 0.76 and the boost about 1.28; the cap of 8 takes effect below roughly 110
      // Hz.
      double a = 1.0 - std::exp(-2.0 * kPi * fc / kRate);
      low += a * (x - low);
      // A one-pole filter takes power away; give it back so that "volume" keeps its meaning.
      y = highPass ? x - low : low * std::min(8.0, std::sqrt((2.0 - a) / a));
    }
    mix.add(first + n, volume * envelopeAt(env, t, held) * y);
  }
}

void drumHit(Mix& mix, char kind, double at, double volume, Rng& rng) {
  switch (kind) {
    case 'k': {
      Envelope env{0.001, 0.12, 0.0, 0.02};
      tone(mix, at, Wave::Sine, 150.0, 45.0, 0.14, env, volume);
      break;
    }
    case 's': {
      Envelope env{0.001, 0.1, 0.0, 0.03};
      noise(mix, at, 0.12, 5000.0, 2500.0, env, volume * 0.7, rng);
      // Held for less than attack plus decay, so the release starts at about 0.41 of full level,
      // not at silence.
      tone(mix, at, Wave::Triangle, 200.0, 160.0, 0.06, env, volume * 0.5);
      break;
    }
    case 'h': {
      Envelope env{0.001, 0.03, 0.0, 0.01};
      noise(mix, at, 0.035, 6000.0, 0.0, env, volume * 0.5, rng, true);
      break;
    }
    default:
      break;
  }
}

void renderVoice(Mix& mix, const Voice& voice, Rng& rng) {
  switch (voice.type) {
    case VoiceType::Tone:
      tone(mix, voice.start, voice.wave, voice.frequency, voice.toFrequency, voice.duration,
           voice.envelope, voice.volume);
      break;
    case VoiceType::Noise:
      noise(mix, voice.start, voice.duration, voice.cutoff, voice.toCutoff, voice.envelope,
            voice.volume, rng);
      break;
    case VoiceType::Notes: {
      double beat = 60.0 / voice.tempo;
      double at = voice.start;
      for (int r = 0; r < voice.repeat; ++r) {
        for (const Note& note : voice.notes) {
          double length = note.beats * beat;
          if (note.frequency > 0.0) {
            // Only the gated part is held: one beat at tempo 120 with gate 0.9 holds 0.45 s of 0.5
            // s. The release follows and may overlap the next note.
            tone(mix, at, voice.wave, note.frequency, 0.0, length * voice.gate, voice.envelope,
                 voice.volume);
          }
          at += length;
        }
      }
      break;
    }
    case VoiceType::Drums: {
      double step = voice.step * 60.0 / voice.tempo;
      double at = voice.start;
      for (int r = 0; r < voice.repeat; ++r) {
        for (char c : voice.pattern) {
          drumHit(mix, c, at, voice.volume, rng);
          at += step;
        }
      }
      break;
    }
  }
}

}  // namespace

size_t sampleCount(const Sound& sound) {
  return static_cast<size_t>(std::llround(sound.length * kRate));
}

std::vector<int16_t> render(const Sound& sound) {
  Mix mix(sampleCount(sound), sound.loop);
  for (size_t i = 0; i < sound.voices.size(); ++i) {
    Rng rng{seedOf(sound.name, i)};
    renderVoice(mix, sound.voices[i], rng);
  }
  std::vector<double>& samples = mix.samples();
  double peak = 0.0;
  for (double& s : samples) {
    s *= sound.gain;
    peak = std::max(peak, std::fabs(s));
  }
  // One factor for the whole mix keeps the voices' balance: a peak of 1.98 gives 0.5.
  double scale = peak > 0.99 ? 0.99 / peak : 1.0;
  if (!sound.loop) {
    // A short fade at the end so that a voice cut by the length does not click.
    size_t fade = std::min(samples.size(), static_cast<size_t>(kRate * 0.005));
    // Runs backwards from the last sample, which becomes 0, over at most 110 samples. An empty
    // sound skips the loop and its division.
    for (size_t i = 0; i < fade; ++i) {
      samples[samples.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
  }
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = std::clamp(samples[i] * scale, -1.0, 1.0);
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

}  // namespace synth
