// SDL_mixer's entry points that the SDL audio backend calls, each forwarding to the library,
// which is opened the first time one of them runs: on the thread that opens the sound device,
// while the window opens, instead of before the program starts (the mixer brings a dozen
// decoder and synthesiser libraries with it). Without the library the device does not open
// (Mix_Init and Mix_OpenAudio fail with a reason) and the game plays silently.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/shared_library.h"

static_assert(SDL_MIXER_MAJOR_VERSION == 2, "SDL_mixer 2 has the run-time name below");

namespace {
fl::SharedLibrary& mixer() {
  static fl::SharedLibrary library("libSDL2_mixer-2.0.so.0");
  return library;
}
constexpr const char* kMissing = "libSDL2_mixer-2.0.so.0 could not be loaded";
}  // namespace

#define FL_MIX_FUNCTION(name) static auto* const real = mixer().function<decltype(::name)>(#name)

extern "C" {

int Mix_Init(int flags) {
  FL_MIX_FUNCTION(Mix_Init);
  if (!real) SDL_SetError("%s", kMissing);
  return real ? real(flags) : 0;
}

void Mix_Quit(void) {
  FL_MIX_FUNCTION(Mix_Quit);
  if (real) real();
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  FL_MIX_FUNCTION(Mix_OpenAudio);
  if (!real) return SDL_SetError("%s", kMissing);
  return real(frequency, format, channels, chunksize);
}

void Mix_CloseAudio(void) {
  FL_MIX_FUNCTION(Mix_CloseAudio);
  if (real) real();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  FL_MIX_FUNCTION(Mix_QuerySpec);
  return real ? real(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int count) {
  FL_MIX_FUNCTION(Mix_AllocateChannels);
  return real ? real(count) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* source, int freeSource) {
  FL_MIX_FUNCTION(Mix_LoadWAV_RW);
  if (real) return real(source, freeSource);
  if (source && freeSource) SDL_RWclose(source);
  SDL_SetError("%s", kMissing);
  return nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  FL_MIX_FUNCTION(Mix_FreeChunk);
  if (real) real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  FL_MIX_FUNCTION(Mix_PlayChannel);
  if (!real) return SDL_SetError("%s", kMissing);
  return real(channel, chunk, loops);
}

int Mix_Volume(int channel, int volume) {
  FL_MIX_FUNCTION(Mix_Volume);
  return real ? real(channel, volume) : 0;
}

int Mix_HaltChannel(int channel) {
  FL_MIX_FUNCTION(Mix_HaltChannel);
  return real ? real(channel) : 0;
}

int Mix_ExpireChannel(int channel, int ticks) {
  FL_MIX_FUNCTION(Mix_ExpireChannel);
  return real ? real(channel, ticks) : 0;
}

void Mix_Pause(int channel) {
  FL_MIX_FUNCTION(Mix_Pause);
  if (real) real(channel);
}

void Mix_Resume(int channel) {
  FL_MIX_FUNCTION(Mix_Resume);
  if (real) real(channel);
}

int Mix_Paused(int channel) {
  FL_MIX_FUNCTION(Mix_Paused);
  return real ? real(channel) : 0;
}

int Mix_Playing(int channel) {
  FL_MIX_FUNCTION(Mix_Playing);
  return real ? real(channel) : 0;
}

}  // extern "C"
