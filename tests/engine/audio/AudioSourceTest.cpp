/*
 * Drives an AudioSource through the engine loop and checks the events, voices and gains that the
 * recording backend keeps. The fixture supplies an engine, one object with a source, and the
 * recorder behind the audio system. Most tests set a clip, play it, run a counted number of 1/60 s
 * frames and look just before and just after the moment something should change. The last test
 * uses the backend alone and checks that its event log stays bounded over a long session.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestClips.h"

using namespace qm;
using Kind = RecordingAudioBackend::Kind;

namespace {

// Members are initialised in the order written, so the engine exists before the object is created
// and before the recorder is fetched from it. The source starts out enabled on an active object,
// with no clip.
class AudioSourceTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("Speaker");
  AudioSource* source = go->AddComponent<AudioSource>();
  RecordingAudioBackend& rec = *engine.GetSystem<AudioSystem>().recorder();

  // Returns copies in recorded order, so a result taken before more frames run does not grow;
  // tests call it again to see later events.
  std::vector<RecordingAudioBackend::Event> EventsOf(Kind kind) const {
    std::vector<RecordingAudioBackend::Event> out;
    for (auto& e : rec.events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsWhenTheClipHasPlayedOut) {
  source->SetClip(TestClip("beep", 0.5f));
  source->volume = 0.7f;
  source->Play();
  ASSERT_EQ(rec.Plays().size(), 1u);
  auto play = rec.Plays()[0];
  EXPECT_EQ(play.clip, "beep");
  EXPECT_EQ(play.source, "Speaker");
  EXPECT_FLOAT_EQ(play.volume, 0.7f);
  EXPECT_FALSE(play.loop);
  EXPECT_FALSE(play.oneShot);
  EXPECT_TRUE(source->isPlaying());

  engine.RunFrames(15);  // 0.25 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
  // 29 frames make 0.483 s, still inside the clip; the thirtieth reaches 0.5 s and ends it.
  engine.RunFrames(14);  // just short of 0.5 s
  EXPECT_TRUE(source->isPlaying());
  engine.RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(EventsOf(Kind::End).size(), 1u);
  // After the end the position is back at the start, not left at the clip's length.
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStopped) {
  source->SetClip(TestClip("hum", 0.5f));
  source->loop = true;
  source->Play();
  EXPECT_TRUE(rec.Plays()[0].loop);
  engine.RunFrames(40);  // 0.667 s: one and a third times round
  EXPECT_TRUE(source->isPlaying());
  // 0.667 s less one full round of 0.5 s leaves 0.167 s.
  EXPECT_NEAR(source->time(), 0.1667f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Stop and End are separate kinds: a voice cut off by the caller records Stop, and one that
  // plays out records End.
  ASSERT_EQ(EventsOf(Kind::Stop).size(), 1u);
  EXPECT_EQ(EventsOf(Kind::End).size(), 0u);
}

// A one-shot's volume is the source's volume times its own scale: 0.5 * 0.6 = 0.3 and 0.5 * 2.3 =
// 1.15. The recorder keeps that product as volume and the value limited to 1 as gain.
TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClipAtScaledVolume) {
  source->SetClip(TestClip("music", 2));
  source->volume = 0.5f;
  source->Play();
  source->PlayOneShot(TestClip("coin", 0.2f), 0.6f);
  source->PlayOneShot(TestClip("coin", 0.2f), 2.3f);
  auto plays = rec.Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(rec.ActiveVoices(), 3);
  EXPECT_NE(plays[1].channel, plays[0].channel);
  EXPECT_NE(plays[2].channel, plays[1].channel);
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.3f);
  EXPECT_FLOAT_EQ(plays[1].gain, 0.3f);
  // Louder than full scale is asked for and recorded, but what is heard stops at full scale.
  EXPECT_FLOAT_EQ(plays[2].volume, 1.15f);
  EXPECT_FLOAT_EQ(plays[2].gain, 1.0f);

  engine.RunFrames(12);  // the one-shots (0.2 s) have played out; the music goes on
  EXPECT_EQ(rec.ActiveVoices(), 1);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(rec.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, StopAlsoEndsOneShots) {
  source->PlayOneShot(TestClip("coin", 1), 1);
  // No main clip was set, so a one-shot by itself makes the source count as playing.
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(rec.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCountTowardsTheEnd) {
  source->SetClip(TestClip("beep", 0.5f));
  source->Play();
  engine.RunFrames(12);  // 0.2 s
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  engine.RunFrames(60);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // 12 frames before the pause and 17 after make 29, one short of the clip's 30; the 60 paused
  // frames must not count.
  engine.RunFrames(17);
  EXPECT_TRUE(source->isPlaying());
  engine.RunFrames(1);  // 0.3 s after resuming
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(EventsOf(Kind::Pause).size(), 1u);
  EXPECT_EQ(EventsOf(Kind::Resume).size(), 1u);
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachThePlayingVoicesAtTheEndOfTheFrame) {
  source->SetClip(TestClip("music", 5));
  source->volume = 1;
  source->Play();
  source->PlayOneShot(TestClip("coin", 5), 0.5f);
  source->volume = 0.4f;
  // Assigning volume sends nothing by itself. The new value goes out when the frame runs, so
  // several changes within a frame would reach the voices as one.
  EXPECT_TRUE(EventsOf(Kind::Volume).empty());
  engine.RunFrames(1);
  auto changes = EventsOf(Kind::Volume);
  // One event for each voice, main clip first: 0.4, then 0.4 * 0.5 = 0.2 for the one-shot, whose
  // own scale is kept.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FLOAT_EQ(changes[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(changes[1].gain, 0.2f);
  engine.RunFrames(3);
  EXPECT_EQ(EventsOf(Kind::Volume).size(), 2u) << "an unchanged volume is not sent again";
  source->mute = true;
  engine.RunFrames(1);
  changes = EventsOf(Kind::Volume);
  ASSERT_EQ(changes.size(), 4u);
  // Mute brings the gain to 0 but leaves the recorded volume at 0.4, and the voice keeps running
  // underneath.
  EXPECT_FLOAT_EQ(changes[2].gain, 0);
  EXPECT_FLOAT_EQ(changes[2].volume, 0.4f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDeactivationStops) {
  // The fixture's object is already active, so it is switched off first; the clip and loop are
  // then in place when activation triggers playOnAwake.
  go->SetActive(false);
  source->SetClip(TestClip("ambience", 3));
  source->loop = true;
  go->SetActive(true);
  ASSERT_EQ(rec.Plays().size(), 1u);
  EXPECT_TRUE(source->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(EventsOf(Kind::Stop).size(), 1u);
  source->playOnAwake = false;
  go->SetActive(true);
  // The count is still the one from the first activation: with playOnAwake off, enabling again
  // does not restart the clip.
  EXPECT_EQ(rec.Plays().size(), 1u);
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlayWithALogLine) {
  source->SetClip(TestClip("beep", 1));
  source->SetEnabled(false);
  LogCapture log;
  source->Play();
  source->PlayOneShot(TestClip("coin", 1), 1);
  EXPECT_TRUE(rec.Plays().empty());
  EXPECT_FALSE(source->isPlaying());
  // The log line names the clip, which tells a reader which sound was lost.
  EXPECT_TRUE(log.Contains("cannot play 'beep'"));
}

TEST_F(AudioSourceTest, StartTimeAndPitchShortenWhatIsLeft) {
  struct Case {
    float start, pitch;
    int framesToEnd;  // at 1/60 s
  };
  // The time left is (0.5 - start) / pitch: 0.25 s at pitch 1 is 15 frames, 0.5 s at pitch 2 also
  // 15, and 0.25 s at pitch 0.5 is 30. Each case lets its clip play out, so the next begins with a
  // stopped source.
  for (Case c : {Case{0.25f, 1, 15}, Case{0, 2, 15}, Case{0.25f, 0.5f, 30}}) {
    source->SetClip(TestClip("beep", 0.5f));
    source->pitch = c.pitch;
    source->SetTime(c.start);
    source->Play();
    EXPECT_EQ(rec.Plays().back().pitch, c.pitch);
    engine.RunFrames(c.framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying()) << c.start << " " << c.pitch;
    engine.RunFrames(1);
    EXPECT_FALSE(source->isPlaying()) << c.start << " " << c.pitch;
  }
}

TEST_F(AudioSourceTest, SettingTimeWhilePlayingJumpsThere) {
  source->SetClip(TestClip("music", 4));
  source->loop = true;
  source->Play();
  engine.RunFrames(6);
  source->SetTime(3);
  EXPECT_NEAR(source->time(), 3, 1e-4f);
  engine.RunFrames(90);  // 1.5 s later, past the end: round again
  // 3 s plus 1.5 s is 4.5 s, which wraps round the 4 s clip to 0.5 s.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundsPlayOnWhileGameTimeIsFrozen) {
  source->SetClip(TestClip("beep", 0.5f));
  source->Play();
  Time::timeScale = 0;
  // 30 frames are 0.5 s of real loop time, so the clip ends although game time has not moved;
  // voices must not be advanced by scaled time.
  engine.RunFrames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
  source->SetClip(TestClip("music", 4));
  source->Play();
  Destroy(go);
  engine.RunFrames(1);
  EXPECT_EQ(rec.ActiveVoices(), 0);
  EXPECT_EQ(EventsOf(Kind::Stop).size(), 1u);
}

}  // namespace

// Each round records a Play and an End. If the log is already full halfway through, its size there
// equals its size at the end; the other checks make sure that the oldest events are the ones
// dropped.
TEST(RecordingAudioBackend, ALongSessionKeepsABoundedLogEndingWithTheNewest) {
  RecordingAudioBackend rec;
  auto clip = AudioClip::Create("blip", 8000, 1, std::vector<int16_t>(80, 0));  // 10 ms
  size_t sizeAtHalf = 0;
  constexpr int kRetries = 20000;
  for (int i = 0; i < kRetries; ++i) {
    PlayRequest r;
    r.clip = clip;
    r.source = "Sfx " + std::to_string(i);
    rec.Play(r);
    rec.Update(0.02f);  // the clip plays out: an End each time
    if (i == kRetries / 2) sizeAtHalf = rec.events().size();
  }
  EXPECT_EQ(rec.events().size(), sizeAtHalf) << "the log stopped growing";
  EXPECT_LT(rec.events().size(), static_cast<size_t>(kRetries)) << "far less than the 40000 events of the session";
  ASSERT_EQ(rec.events().back().kind, RecordingAudioBackend::Kind::End);
  EXPECT_EQ(rec.events().back().source, "Sfx " + std::to_string(kRetries - 1));
  // Oldest first, with nothing missing between the kept ones.
  VoiceId previous = 0;
  for (const auto& e : rec.events()) {
    if (e.kind != RecordingAudioBackend::Kind::Play) continue;
    if (previous != 0) {
      EXPECT_EQ(e.voice, previous + 1);
    }
    previous = e.voice;
  }
  // The lookup by clip name has to see the same newest play as the raw log.
  EXPECT_EQ(rec.PlaysOf("blip").back().source, "Sfx " + std::to_string(kRetries - 1));
}
