#pragma once
// The SDL2_mixer backend: one mixer channel per voice, clips decoded from their bytes (WAV,
// Ogg Vorbis and whatever else the mixer reads).
#include <memory>

#include "engine/audio/audio_backend.h"

namespace fl {

/// Opens the audio device (44.1 kHz stereo); null, with an error line, when it cannot.
std::unique_ptr<AudioBackend> openSdlAudioBackend();

namespace audio {
/// Installs the SDL backend; when the device cannot open, logs a line, keeps the null backend
/// and returns false.
bool installSdlBackend();
}  // namespace audio

}  // namespace fl
