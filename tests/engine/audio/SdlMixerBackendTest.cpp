/*
 * Plays clips through the real SDL_mixer device and checks what comes of it, partly through the
 * source's own state and partly by asking SDL_mixer about its channels. The fixture opens the
 * device before each test body. Clip lengths are measured against the wall clock, so Wait first
 * sleeps and then runs one engine frame. The device is one per process, so it has to be closed
 * again before the next test can open it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestClips.h"

using namespace qm;

namespace {

// Runs on SDL's dummy driver, which plays in real time into nowhere; test machines have no
// sound card. A driver chosen from outside is kept.
class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(audio.OpenDevice()) << "the dummy audio driver should always open";
  }
  // Real time passes for the device; frames let the engine notice.
  void Wait(float seconds) {
    SDL_Delay(static_cast<Uint32>(seconds * 1000));
    engine.RunFrames(1);
  }
  // Keep this member first: the ones below are initialised from it or create objects in it, and
  // members are initialised in declaration order.
  Engine engine;
  AudioSystem& audio = engine.GetSystem<AudioSystem>();
  GameObject* go = GameObject::Create("Speaker");
  AudioSource* source = go->AddComponent<AudioSource>();
  SdlMixerBackend& device() { return dynamic_cast<SdlMixerBackend&>(audio.backend()); }
};

TEST_F(SdlMixerBackendTest, VoicesGetTheirOwnChannelsVolumesAndEndByThemselves) {
  EXPECT_FALSE(audio.recorder());
  source->volume = 0.5f;
  source->SetClip(TestClip("beep", 0.15f));
  source->Play();
  source->PlayOneShot(TestClip("coin", 0.15f), 0.5f);
  ASSERT_TRUE(source->isPlaying());
  int playing = 0;
  // Passing -1 to Mix_AllocateChannels asks for the channel count without changing it, as -1 does
  // for Mix_Volume.
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
    if (!Mix_Playing(c)) continue;
    ++playing;
    const int vol = Mix_Volume(c, -1);
    // SDL_mixer's full volume is 128: the clip plays at 0.5 * 128 = 64, the one-shot at 0.5 * 0.5
    // * 128 = 32.
    EXPECT_TRUE(vol == 64 || vol == 32) << vol;
  }
  EXPECT_EQ(playing, 2);
  Wait(0.5f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlMixerBackendTest, LoopsAndPausedVoicesOutliveTheirLength) {
  source->SetClip(TestClip("hum", 0.1f));
  source->loop = true;
  source->Play();
  auto other = GameObject::Create("Other")->AddComponent<AudioSource>();
  other->SetClip(TestClip("beep", 0.1f));
  other->Play();
  other->Pause();
  // More than three lengths of either 0.1 s clip, so only looping or being paused can keep a voice
  // alive.
  Wait(0.35f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(other->isPaused());
  other->UnPause();
  EXPECT_TRUE(other->isPlaying());
  Wait(0.35f);
  EXPECT_FALSE(other->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

// A paused voice holds its place, however long the pause, and plays on from there: a clip
// restarted from the top would still be sounding at the last check.
class SdlMixerPauseTest : public SdlMixerBackendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdlMixerPauseTest, APausedVoiceGoesOnFromWhereItWasPaused) {
  const bool isLoop = GetParam();
  source->SetClip(TestClip("beep", 0.6f));
  source->loop = isLoop;
  source->Play();
  Wait(0.3f);
  source->Pause();
  const float pausedAt = source->time();
  EXPECT_NEAR(pausedAt, 0.3f, 0.1f);
  Wait(0.7f);
  EXPECT_TRUE(source->isPaused());
  EXPECT_FALSE(source->isPlaying());
  // An exact match: 0.7 s of real time has gone by, and none of it may count towards the position.
  EXPECT_FLOAT_EQ(source->time(), pausedAt);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), pausedAt, 0.02f);
  // Now at about 0.45 s of 0.6 s. Had the voice run on during the pause, it would have ended by
  // now.
  Wait(0.15f);
  EXPECT_TRUE(source->isPlaying());
  Wait(0.35f);
  // 0.3 + 0.15 + 0.35 = 0.8 s played, past the 0.6 s end, so only the loop goes on. A restart from
  // the top would be at 0.5 s.
  EXPECT_EQ(source->isPlaying(), isLoop);
}

INSTANTIATE_TEST_SUITE_P(OneShotAndLoop, SdlMixerPauseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Loop" : "Once"; });

TEST_F(SdlMixerBackendTest, AVolumeSetWhilePausedIsHeardOnResume) {
  source->SetClip(TestClip("music", 2));
  source->Play();
  source->Pause();
  source->volume = 0.25f;
  // This frame runs while the voice is still paused, so the new volume must be kept for the
  // resume.
  engine.RunFrames(1);
  source->UnPause();
  int found = 0;
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c)) found = Mix_Volume(c, -1);
  EXPECT_EQ(found, 32);
}

TEST_F(SdlMixerBackendTest, VolumeChangesReachTheChannel) {
  source->SetClip(TestClip("music", 2));
  source->Play();
  // Lets a frame pass at the old volume, so that the next one has a real change to pass on.
  engine.RunFrames(1);
  source->volume = 0.25f;
  engine.RunFrames(1);
  int found = 0;
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c)) found = Mix_Volume(c, -1);
  // 0.25 * 128 = 32.
  EXPECT_EQ(found, 32);
}

TEST_F(SdlMixerBackendTest, PitchAndStartPositionShortenThePlay) {
  source->SetClip(TestClip("beep", 0.6f));
  source->pitch = 2;
  source->SetTime(0.3f);
  source->Play();
  EXPECT_NEAR(source->time(), 0.3f, 0.02f);
  // 0.08 s at double speed moves the clip from 0.3 s to about 0.46 s, short of its 0.6 s end.
  Wait(0.08f);
  EXPECT_TRUE(source->isPlaying());
  Wait(0.25f);  // 0.3 s of clip left at double speed: done after 0.15 s
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlMixerBackendTest, ASecondDeviceIsRefusedAndTheRecorderCanComeBack) {
  std::string error;
  EXPECT_FALSE(SdlMixerBackend::Open(error));
  EXPECT_NE(error.find("already open"), std::string::npos);
  source->SetClip(TestClip("music", 2));
  source->Play();
  audio.UseRecorder();
  EXPECT_FALSE(source->isPlaying());
  // Mix_QuerySpec returns 0 when no device is open, so going back to the recorder must have closed
  // it.
  EXPECT_FALSE(Mix_QuerySpec(nullptr, nullptr, nullptr));
  ASSERT_TRUE(audio.recorder());
  source->Play();
  // Just the play made after the switch; the one made on the device is not carried over.
  EXPECT_EQ(audio.recorder()->Plays().size(), 1u);
}

}  // namespace
