/*
 * Gives audio tests a world with one source on a node, and collects logged errors for them to
 * check. The backend, the clip registry and the log sink are shared by the whole program, so SetUp
 * resets them and TearDown clears the clips and restores the sink. Time moves only when a test
 * calls frames.
 */
#pragma once
// A world with a fresh null audio backend and three registered clips.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/audio/clip_bytes.h"

namespace fl::testing {

class AudioWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    audio::installBackend(nullptr);
    audio::clearClips();
    music = audio::addClip("bgmMain", makeWav({8000, 1, 16, 1.0}));
    button = audio::addClip("Button", makeWav({8000, 1, 16, 0.25}));
    const Bytes noise{'n', 'o', 'i', 's', 'e'};
    unknown = audio::addClip("noise", noise);
  }
  void TearDown() override {
    audio::clearClips();
    log::setSink(previousSink_);
  }

  // The cast is unchecked: use this and voiceOf only while a null backend is installed.
  NullAudioBackend& null() { return static_cast<NullAudioBackend&>(audio::backend()); }
  const NullAudioBackend::Voice& voiceOf(const AudioSource& s) {
    // Stands for "no voice", so checks read default values. It is static because a reference to it
    // is returned.
    static const NullAudioBackend::Voice none;
    const auto* v = null().voice(s.voice());
    return v ? *v : none;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(FrameClock::kFixedStep);
  }

  World world;
  Node* node = Node::create("Audio");
  AudioSource* source = node->addComponent<AudioSource>();
  std::shared_ptr<const AudioClip> music, button, unknown;
  std::vector<std::string> errors;

 private:
  log::Sink previousSink_;
};

}  // namespace fl::testing
