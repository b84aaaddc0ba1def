/*
 * Drives AudioSource on the null backend, whose voices live in memory and can be read back.
 * Settings go in through the source, voiceOf shows what reached the backend, and frames advances
 * time in fixed steps of 1/60 s, so the end of a clip falls on an exact frame. The one-second
 * "bgmMain" lasts 60 frames and the quarter-second "Button" 15, and most frame counts below follow
 * from these. Later tests cover scene data, copies and a replaced backend, and the last ones the
 * clip registry that sources look names up in.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace fl {
namespace {

using Sources = testing::AudioWorld;

TEST_F(Sources, PlayStartsTheClipWithTheSourceSettings) {
  source->setVolume(0.5f);
  source->setMute(true);
  source->setClip(music);
  // Zero means no voice. Volume, mute and clip are kept by the source until play opens one, and
  // must then all arrive there.
  EXPECT_EQ(source->voice(), 0u);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_TRUE(source->isPlaying());
  const auto& v = voiceOf(*source);
  EXPECT_EQ(v.clip, music);
  EXPECT_TRUE(v.playing);
  EXPECT_TRUE(v.muted);
  EXPECT_FALSE(v.loop);
  EXPECT_FLOAT_EQ(v.volume, 0.5f);
  // The test adds no AudioSystem itself, yet the world must have one once a source plays.
  EXPECT_NE(world.system<AudioSystem>(), nullptr);
}

struct PlayLengthCase {
  const char* clip;
  int framesPlaying;  // steps of 1/60 s after which the clip still plays
};

class NonLoopingClips : public Sources, public ::testing::WithParamInterface<PlayLengthCase> {};

// Checks both sides of the end: 59 frames into "bgmMain" it still plays, and frame 60 completes
// its 1.0 s. For "noise" frames(0) does nothing, so the source plays until the first step.
TEST_P(NonLoopingClips, StopAfterTheirLength) {
  source->setClip(GetParam().clip);
  source->play();
  frames(GetParam().framesPlaying);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
  // The voice still holds its clip after the end.
  EXPECT_EQ(voiceOf(*source).clip->name(), GetParam().clip);
}

// "noise" has no readable header: it ends on the first frame.
INSTANTIATE_TEST_SUITE_P(Cases, NonLoopingClips,
                         ::testing::Values(PlayLengthCase{"bgmMain", 59},
                                           PlayLengthCase{"Button", 14},
                                           PlayLengthCase{"noise", 0}));

TEST_F(Sources, GivenLengthOverridesTheHeader) {
  // The WAV itself holds 0.5 s, or 30 frames. The given 2.0 s must win, which moves the end to
  // frame 120.
  auto clip = audio::addClip("long", testing::makeWav({}), 2.0);
  EXPECT_DOUBLE_EQ(clip->length(), 2.0);
  source->setClip(clip);
  source->play();
  frames(119);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, LoopSetRightAfterPlayKeepsTheClipGoing) {
  // The effect channel's order: clip, play, then the loop flag.
  source->setClip("Button");
  source->play();
  source->setLoop(true);
  // 100 frames are about 1.67 s, more than six passes of the 0.25 s clip.
  frames(100);
  EXPECT_TRUE(source->isPlaying());
  // Looping wraps the position within one play. It does not count as a new start.
  EXPECT_EQ(voiceOf(*source).plays, 1);
  EXPECT_LT(voiceOf(*source).position, button->length());
}

TEST_F(Sources, TurningLoopOffLetsTheCurrentPassFinish) {
  source->setLoop(true);
  source->setClip(music);
  source->play();
  frames(90);  // half-way through the second pass
  source->setLoop(false);
  // 90 + 29 = 119 frames, one short of the end of the second pass at 120. Clearing the flag must
  // neither cut the pass nor allow a third.
  frames(29);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, ANewClipReplacesTheOneThatPlays) {
  source->setClip(music);
  source->play();
  frames(10);
  // Changing the clip stops the voice at once, and the new clip waits for its own play.
  source->setClip(button);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_EQ(voiceOf(*source).clip, button);
  EXPECT_EQ(voiceOf(*source).position, 0);
  // The play count runs on across clips because the source keeps using the same voice.
  EXPECT_EQ(voiceOf(*source).plays, 2);
  EXPECT_EQ(null().audibleClips(), std::vector<std::string>{"Button"});
}

TEST_F(Sources, NoClipSilencesTheSource) {
  // The strings only label the two passes: one clears the clip with a null pointer, the other by
  // name.
  for (const auto& silence : {std::string(""), std::string("none")}) {
    SCOPED_TRACE(silence);
    source->setClip(music);
    source->play();
    if (silence.empty())
      source->setClip(std::shared_ptr<const AudioClip>());
    else
      source->setClip(std::string(""));
    // Playing without a clip must do nothing: no old music coming back and no error logged.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clipName(), "");
    EXPECT_TRUE(null().audibleClips().empty());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Sources, PlayAgainRestartsFromTheBeginning) {
  source->setClip(music);
  source->play();
  frames(30);
  // 30 frames are 0.5 s. The lower bound leaves room for rounding.
  EXPECT_GT(voiceOf(*source).position, 0.4);
  source->play();
  EXPECT_EQ(voiceOf(*source).position, 0);
  // Without the restart this would be frame 89, well past the end at 60.
  frames(59);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sources, MuteKeepsPlayingSilentlyAndUnmuteDoesNotRestart) {
  source->setClip(music);
  source->play();
  frames(20);
  source->setMute(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(null().audibleClips().empty());
  // Time runs on while muted: 20 + 20 frames give 40/60 s below, and the last 20 reach the clip's
  // end at 60.
  frames(20);
  source->setMute(false);
  EXPECT_EQ(voiceOf(*source).plays, 1);
  EXPECT_NEAR(voiceOf(*source).position, 40 / 60.0, 1e-4);
  EXPECT_EQ(null().audibleClips(), std::vector<std::string>{"bgmMain"});
  frames(20);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, MuteBeforeAnyVoiceCarriesOver) {
  // No voice exists yet, so the source has to remember both flags and apply them when play opens
  // one. The later unmute goes to the voice that is already open.
  source->setMute(true);
  source->setLoop(true);
  source->setClip(music);
  source->play();
  EXPECT_TRUE(voiceOf(*source).muted);
  EXPECT_TRUE(voiceOf(*source).loop);
  source->setMute(false);
  EXPECT_FALSE(voiceOf(*source).muted);
}

TEST_F(Sources, PauseHoldsThePlacePosition) {
  source->setClip(music);
  source->play();
  frames(30);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than the whole clip, so a pause that let time run would end it. After unPause 29 more
  // frames make 59, and one more ends it.
  frames(100);
  source->unPause();
  EXPECT_TRUE(source->isPlaying());
  frames(29);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, ApplicationPauseHoldsSoundUntilResume) {
  auto* paused = Node::create("Paused")->addComponent<AudioSource>();
  paused->setClip(button);
  paused->setLoop(true);
  paused->play();
  // This source is paused by the game before the application pause, so resuming the application
  // must not start it.
  paused->pause();
  source->setClip(music);
  source->play();
  world.setApplicationPaused(true);
  EXPECT_FALSE(source->isPlaying());
  // Twice the length of the music: it can only survive if its position stands still meanwhile.
  frames(120);
  world.setApplicationPaused(false);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(paused->isPlaying()) << "paused by the game, not by the application";
}

TEST_F(Sources, DisablingStopsAndDestroyingReleasesTheVoice) {
  source->setClip(music);
  source->setLoop(true);
  source->play();
  node->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Enabling the node does not resume the sound, since this source was not set to play on awake.
  node->setActive(true);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  // The id is taken now because the source is gone after the destroy, which takes effect during
  // the following step.
  VoiceId voice = source->voice();
  ASSERT_NE(null().voice(voice), nullptr);
  Node::destroy(node);
  frames(1);
  EXPECT_EQ(null().voice(voice), nullptr);
}

TEST_F(Sources, VolumeIsClampedToTheUnitRange) {
  // NaN fails every ordered comparison and can slip through a plain clamp, so it has its own case
  // and must give silence.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f},
                                           {1, 1},  {7, 1}, {std::nanf(""), 0}};
  source->setClip(music);
  source->play();
  for (auto [given, kept] : cases) {
    source->setVolume(given);
    EXPECT_EQ(source->volume(), kept) << given;
    // The kept value is checked in the running voice as well, so a change applies without another
    // play.
    EXPECT_EQ(voiceOf(*source).volume, kept) << given;
  }
}

TEST_F(Sources, UnknownClipNameLogsAndLeavesNoClip) {
  source->setClip(music);
  // An unknown name drops the clip held before, so a later play is silent and does not repeat the
  // old music.
  source->setClip("bgmMissing");
  EXPECT_EQ(source->clip(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bgmMissing"), std::string::npos);
  source->play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, DescribeShowsClipPlayingAndMute) {
  DumpInfo idle;
  source->describe(idle);
  EXPECT_EQ(idle.extra["clip"], "");
  EXPECT_EQ(idle.extra["playing"], "false");
  source->setClip(music);
  source->setMute(true);
  source->setVolume(0.8f);
  source->play();
  DumpInfo info;
  source->describe(info);
  EXPECT_EQ(info.extra["clip"], "bgmMain");
  // A muted source still reports that it plays.
  EXPECT_EQ(info.extra["playing"], "true");
  EXPECT_EQ(info.extra["mute"], "true");
  EXPECT_EQ(info.extra["loop"], "false");
  EXPECT_EQ(info.extra["volume"], "0.8");
}

TEST_F(Sources, SceneDataSetsFieldsAndPlayOnAwakePlaysOnEnable) {
  // The type has to be registered before a template can create it by name.
  registry::add<AudioSource>();
  auto tmpl = NodeTemplate::parse(R"({"name": "Music", "components": [
      {"type": "AudioSource", "clip": "bgmMain", "loop": true, "mute": true, "volume": 0.3,
       "playOnAwake": true}]})",
                                  "music");
  ASSERT_TRUE(tmpl);
  Node* copy = tmpl->instantiate();
  auto* s = copy->getComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip(), music);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->mute());
  EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  EXPECT_TRUE(s->isPlaying());
  // With playOnAwake every enable starts the clip, not just the first.
  copy->setActive(false);
  copy->setActive(true);
  EXPECT_TRUE(s->isPlaying());

  auto quiet = NodeTemplate::parse(
      R"({"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Button"}]})", "quiet");
  auto* q = quiet->instantiate()->getComponent<AudioSource>();
  EXPECT_EQ(q->clip(), button);
  // Fields left out of the scene data keep their defaults: no play on awake and full volume.
  EXPECT_FALSE(q->playOnAwake());
  EXPECT_FALSE(q->isPlaying());
  EXPECT_FLOAT_EQ(q->volume(), 1);
}

TEST_F(Sources, ACopyGetsItsOwnVoice) {
  source->setClip(music);
  source->setLoop(true);
  source->play();
  // The copy takes over the settings but neither the voice nor the playing state, so stopping it
  // later leaves the original playing.
  Node* copy = Node::instantiate(node);
  auto* other = copy->getComponent<AudioSource>();
  EXPECT_EQ(other->clip(), music);
  EXPECT_TRUE(other->loop());
  EXPECT_FALSE(other->isPlaying());
  other->play();
  EXPECT_NE(other->voice(), source->voice());
  other->stop();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sources, ANewBackendGetsNewVoicesOnNextUse) {
  source->setClip(music);
  source->setMute(true);
  source->play();
  // Voice ids belong to the backend that gave them out. After the swap the source must report
  // none, then open a new voice on play with its remembered mute.
  audio::installBackend(std::make_unique<NullAudioBackend>());
  EXPECT_EQ(source->voice(), 0u);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(voiceOf(*source).muted);
}

using Clips = testing::AudioWorld;

TEST_F(Clips, AreFoundByNameAndReplacedByName) {
  EXPECT_EQ(audio::findClip("bgmMain"), music);
  // Names are case-sensitive.
  EXPECT_EQ(audio::findClip("bgmmain"), nullptr);
  EXPECT_EQ(unknown->format(), AudioFormat::Unknown);
  EXPECT_EQ(unknown->length(), 0);
  source->setClip(music);
  // Replacing a name puts a new clip object in the registry. Holders of the old one share its
  // ownership and are not redirected.
  auto replaced = audio::addClip("bgmMain", testing::makeWav({8000, 1, 16, 0.1}));
  EXPECT_EQ(audio::findClip("bgmMain"), replaced);
  EXPECT_NE(replaced, music);
  EXPECT_EQ(source->clip(), music) << "a source keeps the clip it holds";
  audio::clearClips();
  EXPECT_EQ(audio::findClip("Button"), nullptr);
}

TEST_F(Clips, BrokenHeaderStillRegistersWithNoLength) {
  auto bytes = testing::makeWav({});
  // Cuts the 44-byte header inside its format chunk, so no length can be read.
  bytes.resize(30);
  std::vector<std::string> warnings;
  // Stands in for the fixture's sink, which keeps only errors. It refers to a local vector, so it
  // is taken out before the first ASSERT can leave the test.
  auto sink = log::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  auto clip = audio::addClip("broken", bytes);
  log::setSink(sink);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->length(), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken"), std::string::npos);
}

}  // namespace
}  // namespace fl
