// A backend whose device opens on another thread: what sources ask for before the opening ends
// is handed to the opened backend at the next frame boundary, and nothing is lost or doubled.
#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/deferred_audio_backend.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace fl {
namespace {

// The opened "device": a null backend that notes which clips it was asked to decode.
class Device : public NullAudioBackend {
 public:
  explicit Device(std::vector<std::string>* prepared) : prepared_(prepared) {}
  const char* name() const override { return "device"; }
  bool prepare(AudioClip& clip) override {
    prepared_->push_back(clip.name());
    return true;
  }

 private:
  std::vector<std::string>* prepared_;
};

class DeferredAudio : public testing::AudioWorld {
 protected:
  // Installs a deferred backend whose opening ends when `release` is called with what it gives.
  void SetUp() override {
    AudioWorld::SetUp();
    auto gate = std::make_shared<std::promise<bool>>();
    release_ = [gate](bool works) { gate->set_value(works); };
    auto given = gate->get_future().share();
    auto owned = std::make_unique<DeferredAudioBackend>(
        [given, this]() -> std::unique_ptr<AudioBackend> {
          if (!given.get()) return nullptr;
          return std::make_unique<Device>(&prepared);
        },
        [this](AudioBackend* opened) {
          ++reports;
          openedName = opened ? opened->name() : "none";
        });
    deferred = owned.get();
    audio::installBackend(std::move(owned));
  }
  void TearDown() override {
    if (release_) release_(false);
    audio::installBackend(nullptr);
    AudioWorld::TearDown();
  }
  void open(bool works) {
    release_(works);
    release_ = nullptr;
    deferred->finishOpening();
  }
  const NullAudioBackend::Voice& onDevice(const AudioSource& s) {
    static const NullAudioBackend::Voice none;
    auto* device = dynamic_cast<NullAudioBackend*>(deferred->opened());
    if (!device) return none;
    const auto* v = device->voice(deferred->innerVoice(s.voice()));
    return v ? *v : none;
  }

  DeferredAudioBackend* deferred = nullptr;
  std::vector<std::string> prepared;
  int reports = 0;
  std::string openedName;

  std::function<void(bool)> release_;
};

TEST_F(DeferredAudio, WhatPlaysBeforeTheDeviceOpensIsHeardOnceItIs) {
  EXPECT_STREQ(audio::backend().name(), "opening");
  source->setClip(music);
  source->setLoop(true);
  source->setVolume(0.5f);
  source->play();
  Node* other = Node::create("Other");
  auto* click = other->addComponent<AudioSource>();
  click->setClip(button);
  click->setMute(true);
  click->play();
  click->pause();
  frames(3);
  EXPECT_TRUE(source->isPlaying()) << "a play waiting for the device counts as playing";
  EXPECT_FALSE(click->isPlaying());
  EXPECT_TRUE(audio::backend().isPaused(click->voice()));
  EXPECT_EQ(reports, 0);

  open(true);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(openedName, "device");
  EXPECT_STREQ(audio::backend().name(), "device");
  EXPECT_EQ(prepared, (std::vector<std::string>{"Button", "bgmMain", "noise"}))
      << "the clips registered meanwhile are decoded for the device";
  const auto& bgm = onDevice(*source);
  EXPECT_TRUE(bgm.playing);
  EXPECT_EQ(bgm.clip, music);
  EXPECT_TRUE(bgm.loop);
  EXPECT_FLOAT_EQ(bgm.volume, 0.5f);
  EXPECT_EQ(bgm.plays, 1) << "started once, not again";
  const auto& paused = onDevice(*click);
  EXPECT_TRUE(paused.paused);
  EXPECT_TRUE(paused.muted);
  frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(onDevice(*source).plays, 1);
  EXPECT_EQ(reports, 1) << "reported once";
}

TEST_F(DeferredAudio, StoppedAndClosedVoicesAreNotHandedOver) {
  source->setClip(music);
  source->play();
  source->stop();
  Node* other = Node::create("Other");
  auto* gone = other->addComponent<AudioSource>();
  gone->setClip(button);
  gone->play();
  Node::destroy(gone);
  world.step(0);  // destruction happens at the end of a step
  EXPECT_FALSE(source->isPlaying());
  open(true);
  EXPECT_FALSE(onDevice(*source).playing);
  EXPECT_EQ(onDevice(*source).plays, 0);
  auto* device = static_cast<NullAudioBackend*>(deferred->opened());
  EXPECT_TRUE(device->audibleClips().empty());
  source->play();
  deferred->commit();
  EXPECT_EQ(device->audibleClips(), std::vector<std::string>{"bgmMain"})
      << "after the hand-over calls go straight through";
}

TEST_F(DeferredAudio, ADeviceThatDoesNotOpenLeavesTheNullBackendPlaying) {
  source->setClip(button);
  source->play();
  open(false);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(openedName, "none");
  EXPECT_STREQ(audio::backend().name(), "null");
  EXPECT_TRUE(source->isPlaying());
  frames(30);  // the clip is a quarter of a second
  EXPECT_FALSE(source->isPlaying()) << "the null backend ends it after its length";
}

TEST_F(DeferredAudio, TheHandOverHappensAtAFrameBoundaryWithoutWaiting) {
  source->setClip(music);
  source->play();
  release_(true);
  release_ = nullptr;
  // The opening thread ends at its own pace; frames go on meanwhile and one of them hands over.
  for (int i = 0; i < 2000 && !deferred->opened(); ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(deferred->opened(), nullptr);
  EXPECT_TRUE(onDevice(*source).playing);
}

}  // namespace
}  // namespace fl
