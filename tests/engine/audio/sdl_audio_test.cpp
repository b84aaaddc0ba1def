// The SDL mixer backend on SDL's dummy audio driver (no sound card needed).
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/sdl_audio_backend.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace fl {
namespace {

// Replaces the null backend with the SDL mixer after the base has registered its clips. null() and
// voiceOf do not fit this backend, so the tests look only at sources and clips.
class SdlMixer : public testing::AudioWorld {
 protected:
  void SetUp() override {
    AudioWorld::SetUp();
    // Has to be set before the backend opens the audio device. The 1 overwrites a value already in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio::installSdlBackend()) GTEST_SKIP() << "no dummy audio device here";
  }
  void TearDown() override {
    // The mixer goes first, while the clips are still registered. The base then clears them.
    audio::installBackend(nullptr);
    AudioWorld::TearDown();
  }
  /// Steps frames in real time until `until` holds or `seconds` pass.
  template <class Pred>
  bool stepUntil(Pred until, double seconds) {
    // The mixer plays on the device's clock, not on frame steps, so waiting needs real time and a
    // limit.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!until()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(SdlMixer, DecodesRegisteredClipsAndRejectsNoise) {
  EXPECT_STREQ(audio::backend().name(), "SDL mixer");
  ASSERT_NE(music->decoded(), nullptr) << "clips registered earlier are decoded again";
  auto again = audio::addClip("fresh", testing::makeWav({22050, 2, 16, 0.2}));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->decoded(), nullptr);
  // Drops earlier lines, so the count below covers only "noise2".
  errors.clear();
  const testing::Bytes noise{'n', 'o', 'i', 's', 'e'};
  // The null backend registers such bytes as a clip without length, but here a clip that cannot be
  // decoded is refused and not registered.
  EXPECT_EQ(audio::addClip("noise2", noise), nullptr);
  EXPECT_EQ(audio::findClip("noise2"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("noise2"), std::string::npos);
}

TEST_F(SdlMixer, PlaysStopsAndEndsANonLoopingClip) {
  auto blip = audio::addClip("blip", testing::makeWav({22050, 1, 16, 0.05}));
  ASSERT_NE(blip, nullptr);
  source->setClip(music);
  source->setLoop(true);
  source->play();
  EXPECT_TRUE(source->isPlaying()) << "counts as playing before the frame's end starts it";
  frames(1);
  EXPECT_TRUE(source->isPlaying());
  source->setMute(true);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());

  source->setClip(blip);
  source->setLoop(false);
  source->play();
  frames(1);
  // The clip lasts 50 ms. The generous limit is for slow machines, and the wait ends as soon as
  // the source stops.
  EXPECT_TRUE(stepUntil([&] { return !source->isPlaying(); }, 5.0));
}

TEST_F(SdlMixer, LoopSetAfterPlayInTheSameFrameLoops) {
  auto blip = audio::addClip("blip", testing::makeWav({22050, 1, 16, 0.05}));
  source->setClip(blip);
  source->play();
  // The voice starts at the end of the frame, so a flag set between play and that point must still
  // count.
  source->setLoop(true);
  frames(1);
  // Four times the clip's 50 ms, so without looping it would be over.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  frames(1);
  EXPECT_TRUE(source->isPlaying());
  source->setLoop(false);
  EXPECT_TRUE(stepUntil([&] { return !source->isPlaying(); }, 5.0));
}

TEST_F(SdlMixer, PauseAndManySources) {
  std::vector<AudioSource*> sources{source};
  // Makes 13 sources in all, more than the 8 channels SDL_mixer has by default.
  for (int i = 0; i < 12; ++i) sources.push_back(Node::create("S")->addComponent<AudioSource>());
  for (auto* s : sources) {
    s->setClip(music);
    s->setLoop(true);
    s->play();
  }
  frames(1);
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  // Pausing one source must leave the others playing.
  EXPECT_TRUE(sources[1]->isPlaying());
  source->unPause();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace fl
