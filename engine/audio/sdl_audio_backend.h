#pragma once
// The SDL2_mixer backend: one mixer channel per voice, clips decoded from their bytes (WAV,
// Ogg Vorbis and whatever else the mixer reads).
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace fl {

/// Opens the audio device (44.1 kHz stereo); null when it cannot, with the reason in `problem`
/// when given, else as an error line.
std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string* problem = nullptr);

namespace audio {
/// Installs the SDL backend and logs one line saying which device plays; when the device cannot
/// open, logs one line saying why, keeps the null backend and returns false.
bool installSdlBackend();
/// The same, with the device opening on another thread (see DeferredAudioBackend): returns at
/// once; plays asked for meanwhile start once it is open, and the same lines are logged then.
/// Call it before anything else on this thread uses SDL.
void installSdlBackendInBackground();
}  // namespace audio

}  // namespace fl
