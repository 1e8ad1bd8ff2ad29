/*
 * Checks the sound manager prefab by running its requests through the engine and reading what the
 * recording audio backend heard. Effects, music, lava and ambience have separate channels, so a
 * test can switch one off and watch the others. Delayed effects and music fades advance only as
 * frames run, which is why nearly every request is followed by a timed run. The music switch is
 * read from the store, while effects are switched through the manager. A last test reads the sound
 * catalogue component by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/fx/AudioSourceSmall.h"
#include "game/fx/SoundManager.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

using Kind = qm::RecordingAudioBackend::Kind;

// The shipped sound manager with its channels and catalogue.
struct SoundWorld : test::FxWorld {
  SoundWorld() {
    root = Load("prefabs/fx/sound_manager.json");
    sound = root->GetComponent<SoundManager>();
    engine.RunFrames(1);
  }
  // Runs before the base world's members are torn down, so the engine still exists when the root
  // is destroyed. The manager is also held in a static Instance that later tests compare against.
  ~SoundWorld() { qm::Destroy(root); }
  int PlaysOf(const std::string& clip) { return static_cast<int>(recorder().PlaysOf(clip).size()); }
  // Gives an empty string when the music channel has no clip, so a comparison fails plainly and no
  // null is followed.
  std::string MusicClip() { return sound->musicPlayer->CurrentClip() ? sound->musicPlayer->CurrentClip()->name : ""; }

  qm::GameObject* root = nullptr;
  SoundManager* sound = nullptr;
};

TEST(SoundManager, BindsItsFourChannelsInChildOrderAndALaterCopyStaysOut) {
  SoundWorld w;
  EXPECT_EQ(SoundManager::Instance, w.sound);
  EXPECT_EQ(w.sound->sfxPlayer->gameObject->name, "Effects");
  EXPECT_EQ(w.sound->musicPlayer->gameObject->name, "Music");
  EXPECT_EQ(w.sound->lavaSource->gameObject->name, "Lava");
  EXPECT_EQ(w.sound->ambiencePlayer->gameObject->name, "Ambience");
  qm::GameObject* second = w.Load("prefabs/fx/sound_manager.json");
  EXPECT_EQ(SoundManager::Instance, w.sound);
  // The second copy leaves its channel unset, and Instance still points to the first.
  EXPECT_FALSE(second->GetComponent<SoundManager>()->sfxPlayer);
}

TEST(SoundManager, ADelayedEffectWaitsAndPlays015Louder) {
  struct Case {
    float delay, heard;
  };
  // A request without delay is heard at the asked volume, 0.5; a delayed one is heard at 0.5 +
  // 0.15 = 0.65, whatever the length of the delay.
  for (Case c : {Case{0, 0.5f}, Case{0.5f, 0.65f}, Case{1.2f, 0.65f}}) {
    SCOPED_TRACE(c.delay);
    // A new world for each case starts with an empty recording, so the single play counted below
    // belongs to this case.
    SoundWorld w;
    w.sound->PlaySFX(SFX::pinBlock, 0.5f, c.delay);
    if (c.delay > 0) {
      // Looks 0.05 s before and 0.05 s after the due time. For a delay of 0.5 s that means silence
      // at 0.45 s and one play by 0.55 s.
      w.Run(c.delay - 0.05f);
      EXPECT_EQ(w.PlaysOf("block_thud"), 0) << "played before its delay";
      w.Run(0.1f);
    }
    auto plays = w.recorder().PlaysOf("block_thud");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NEAR(plays[0].volume, c.heard, 1e-5f);
    EXPECT_EQ(plays[0].source, "Effects");
    EXPECT_TRUE(plays[0].oneShot);
  }
}

TEST(SoundManager, EffectsOffStopsEffectsLavaAndAmbienceAndSilencesLaterRequests) {
  SoundWorld w;
  w.sound->PlayMusic(SFX::theme, 0.25f);
  w.sound->PlayLavaSource();
  w.sound->PlayAmbience(std::string("audio/recipes/lava_hiss.json"), 0.3f);
  w.sound->PlaySFX(SFX::clap, 1);
  w.sound->PlaySFX(SFX::trap, 1, 0.4f);  // still waiting when effects go off
  w.Run(0.1f);
  ASSERT_TRUE(w.sound->sfxPlayer->isPlaying());
  ASSERT_TRUE(w.sound->lavaSource->isPlaying());
  ASSERT_TRUE(w.sound->ambiencePlayer->isPlaying());

  w.sound->SetSFXEnabled(false);
  EXPECT_FALSE(w.sound->sfxPlayer->isPlaying());
  EXPECT_FALSE(w.sound->lavaSource->isPlaying());
  EXPECT_FALSE(w.sound->ambiencePlayer->isPlaying());
  EXPECT_TRUE(w.sound->IsMusicPlaying()) << "music has its own switch";

  // The count is taken after the switch. The one-second run below then outlasts both the trap
  // sound still waiting from before, with 0.3 s to go, and the drop asked for with a 0.2 s delay,
  // so a late play of either would raise it.
  const size_t before = w.recorder().Plays().size();
  w.sound->PlaySFX(SFX::clickSFX, 1);
  w.sound->PlaySFX(SFX::drop, 1, 0.2f);
  w.sound->PlaySFX(std::string("audio/recipes/splash.json"), 1);
  w.sound->PlayLavaSource();
  w.sound->PlayAmbience(std::string("audio/recipes/clap.json"), 0.3f);
  w.Run(1);
  EXPECT_EQ(w.recorder().Plays().size(), before);

  // Pieces with their own sound that start now are not shown.
  qm::GameObject* fan = qm::GameObject::Create("Fan");
  fan->AddComponent<AudioSourceSmall>();
  w.engine.RunFrames(1);
  EXPECT_FALSE(fan->activeSelf());

  w.sound->SetSFXEnabled(true);
  w.sound->PlaySFX(SFX::clickSFX, 1);
  // Exactly one click: the request made while effects were off was dropped, not kept for later.
  EXPECT_EQ(w.PlaysOf("button_click"), 1);
}

TEST(SoundManager, TheSameTrackOnlyTakesTheVolumeAnotherFadesOutAndInOverAboutASecond) {
  SoundWorld w;
  w.sound->PlayMusic(SFX::theme, 0.25f);
  w.engine.RunFrames(1);
  ASSERT_EQ(w.PlaysOf("level_theme"), 1);

  // Asking for the track already playing sets the volume at once and starts no fade, so isChanging
  // stays false.
  w.sound->PlayMusic(SFX::theme, 1);
  EXPECT_FLOAT_EQ(w.sound->musicPlayer->volume, 1);
  EXPECT_FALSE(w.sound->isChanging);
  w.Run(0.5f);
  EXPECT_EQ(w.PlaysOf("level_theme"), 1) << "the same track restarted";

  w.sound->PlayMusic(SFX::menutheme, 0.8f);
  float switchedAt = -1, doneAt = -1, lowest = 1;
  // Stops at the first frame on which the change is over, or after 120 frames (2 s). The new clip
  // should start halfway, at 0.5 s, when the old one has faded out, and the fade-in should end at
  // 1 s.
  for (int frame = 1; frame <= 120 && doneAt < 0; ++frame) {
    w.engine.RunFrames(1);
    const float t = static_cast<float>(frame) / 60;
    lowest = std::min(lowest, w.sound->musicPlayer->volume);
    if (switchedAt < 0 && w.PlaysOf("menu_theme") == 1) switchedAt = t;
    if (!w.sound->isChanging) doneAt = t;
  }
  EXPECT_NEAR(switchedAt, 0.5f, 0.05f);
  EXPECT_NEAR(doneAt, 1.0f, 0.06f);
  EXPECT_LE(lowest, 0.02f) << "the old track faded out before the new one came in";
  EXPECT_FLOAT_EQ(w.sound->musicPlayer->volume, 0.8f);
  EXPECT_EQ(w.MusicClip(), "menu_theme");
}

TEST(SoundManager, TwoChangesInQuickSuccessionRunOneAfterTheOther) {
  SoundWorld w;
  w.sound->PlayMusic(SFX::theme, 1);
  w.engine.RunFrames(1);
  w.sound->ChangeMusic(SFX::menutheme, 1);
  w.engine.RunFrames(1);
  // Asked for one frame into the first change, so it has to wait for that whole change to finish.
  w.sound->ChangeMusic(SFX::endgame, 1);

  float menuAt = -1, fanfareAt = -1;
  for (int frame = 1; frame <= 180; ++frame) {
    w.engine.RunFrames(1);
    const float t = static_cast<float>(frame) / 60;
    if (menuAt < 0 && w.PlaysOf("menu_theme") == 1) menuAt = t;
    if (fanfareAt < 0 && w.PlaysOf("win_fanfare") == 1) fanfareAt = t;
    // Samples the first change's fade-in, from 0.1 s to 0.45 s after its clip starts. An even
    // half-second fade up to 1 passes 0.2 at about 0.1 s, so a lower volume here means that both
    // fades are working on the channel at once.
    if (menuAt >= 0 && fanfareAt < 0 && t > menuAt + 0.1f && t < menuAt + 0.45f) {
      EXPECT_GT(w.sound->musicPlayer->volume, 0.2f) << "the second change faded the first one out at " << t;
    }
  }
  ASSERT_GT(menuAt, 0);
  ASSERT_GT(fanfareAt, 0);
  // The first fades in fully (0.5 s) before the second fades out (0.5 s) and switches.
  EXPECT_NEAR(fanfareAt - menuAt, 1.0f, 0.06f);
  EXPECT_EQ(w.MusicClip(), "win_fanfare");
}

TEST(SoundManager, WithMusicOffTheChannelWaitsPausedOnTheRequestedTrack) {
  SoundWorld w;
  // The setting is written straight to the store, so PlayMusic has to read it when called.
  w.store.store().SetInt("MusicOn", 0);
  w.sound->PlayMusic(SFX::menutheme, 1);
  w.engine.RunFrames(1);
  EXPECT_FALSE(w.sound->IsMusicPlaying());
  EXPECT_TRUE(w.sound->musicPlayer->isPaused());
  EXPECT_EQ(w.MusicClip(), "menu_theme");

  // Changing track with music off still replaces the clip and ends the change, but leaves the
  // channel paused.
  w.sound->PlayMusic(SFX::theme, 0.25f);
  w.Run(1.5f);
  EXPECT_TRUE(w.sound->musicPlayer->isPaused());
  EXPECT_EQ(w.MusicClip(), "level_theme");
  EXPECT_FALSE(w.sound->isChanging);

  // The settings switch turns it back on where the game now is.
  w.store.store().SetInt("MusicOn", 1);
  w.sound->ContinueMusic();
  EXPECT_TRUE(w.sound->IsMusicPlaying());
  EXPECT_EQ(w.MusicClip(), "level_theme");
}

TEST(SoundManager, StopFadeAmbienceCancelsPendingSoundsAndLaterChangesStillRun) {
  SoundWorld w;
  w.sound->PlayMusic(SFX::theme, 1);
  w.sound->PlayAmbience(std::string("audio/recipes/lava_hiss.json"), 1);
  w.engine.RunFrames(1);
  w.sound->ChangeMusic(SFX::menutheme, 1);
  w.sound->PlaySFX(SFX::clap, 1, 0.3f);
  w.Run(0.2f);
  // At 0.2 s the old track is still fading out, ahead of the switch at about 0.5 s, and the clap
  // has 0.1 s left to wait.
  ASSERT_TRUE(w.sound->isChanging);

  // Cuts off the music change and the waiting clap as well as starting the ambience fade. The
  // ambience is checked at 0.5 s and 1.1 s, on either side of the fade's end.
  w.sound->StopFadeAmbience();
  w.Run(0.5f);
  EXPECT_TRUE(w.sound->ambiencePlayer->isPlaying()) << "a one-second fade";
  w.Run(0.6f);
  EXPECT_FALSE(w.sound->ambiencePlayer->isPlaying());
  EXPECT_EQ(w.PlaysOf("clap"), 0) << "the pending effect was cancelled";
  EXPECT_EQ(w.PlaysOf("menu_theme"), 0) << "the cut change never switched";

  // Changes run one after another, so a cut change that still counted as running would block this
  // one for good.
  w.sound->ChangeMusic(SFX::endgame, 1);
  w.Run(1.2f);
  EXPECT_EQ(w.MusicClip(), "win_fanfare") << "a change cut short held back the next one";
}

TEST(SoundManager, MusicDucksResumesAndSwapsVolume) {
  SoundWorld w;
  w.sound->PlayMusic(SFX::theme, 0.25f);
  w.engine.RunFrames(1);
  // Despite its name this lowers the volume to 0.1 and keeps the track playing.
  w.sound->StopMusic();
  EXPECT_TRUE(w.sound->IsMusicPlaying());
  EXPECT_FLOAT_EQ(w.sound->musicPlayer->volume, 0.1f);
  // After StopMusic the volume comes back as 0.5, not as the 0.25 the track was started with.
  w.sound->ContinueMusic();
  EXPECT_FLOAT_EQ(w.sound->musicPlayer->volume, 0.5f);
  // Returns the volume it replaces, 0.5, and sets 0.3. Pausing and continuing afterwards keeps
  // that 0.3.
  EXPECT_FLOAT_EQ(w.sound->ChangeVolumn(0.3f), 0.5f);
  w.sound->PauseMusic();
  EXPECT_FALSE(w.sound->IsMusicPlaying());
  w.sound->ContinueMusic();
  EXPECT_TRUE(w.sound->IsMusicPlaying());
  EXPECT_FLOAT_EQ(w.sound->musicPlayer->volume, 0.3f);
}

TEST(SoundPrefab, TheLastEntryOfANameWinsAndAnUnlistedNameIsSilent) {
  test::FxWorld w;
  qm::GameObject* go = qm::GameObject::Create("Catalogue");
  auto* prefab = go->AddComponent<SoundPrefab>();
  // Two entries share one name, so the lookup has to choose; the later one, drop_thud, is
  // expected.
  prefab->clips = {{SoundPrefab::Clip("audio/recipes/clap.json"), SFX::drop},
                   {SoundPrefab::Clip("audio/recipes/drop_thud.json"), SFX::drop}};
  EXPECT_EQ(prefab->GetClip(SFX::drop).Path(), "audio/recipes/drop_thud.json");
  EXPECT_FALSE(prefab->GetClip(SFX::ice));
  EXPECT_FALSE(prefab->GetKillClip(0)) << "an empty set has no entry 0";
  EXPECT_FALSE(prefab->GetWinClip());
}

}  // namespace
}  // namespace quill
