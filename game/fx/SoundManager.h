#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RingLog.h"
#include "engine/core/Object.h"
#include "game/fx/SoundPrefab.h"

namespace quill {

// The game's one sound service: four channels taken from the first four children of its
// object (effects, music, the lava loop, the ambience loop), the clip catalogue, and the
// effects and music switches of the settings.
//
// Effects (the effects channel, lava and ambience) play only while "SoundOn" is 1; music
// follows "MusicOn", read at each call. With music off the music channel still takes the
// requested track and pauses on it, so switching music on resumes the right one.
class SoundManager : public qm::Component {
 public:
  using Clip = SoundPrefab::Clip;
  static inline SoundManager* Instance = nullptr;

  qm::ObjectRef<qm::AudioSource> sfxPlayer, musicPlayer, lavaSource, ambiencePlayer;
  qm::ObjectRef<SoundPrefab> soundPrefab;
  bool isChanging = false;  // a faded music change is running

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Effects: a delay of 0 plays at once over whatever plays; any other delay waits that many
  // seconds of game time and plays 0.15 louder.
  void PlaySFX(SFX name, float volume, float delay = 0);
  void PlaySFX(const Clip& clip, float volume, float delay = 0);
  void PlaySFX(const std::string& clipPath, float volume, float delay = 0) { PlaySFX(Clip(clipPath), volume, delay); }
  void PlayClickSFX() { PlaySFX(SFX::clickSFX, 1); }
  // Stops the effects channel and the lava loop.
  void StopSFX();
  void PlayLavaSource();
  void StopLava();
  void PlayAmbience(const Clip& clip, float volume);
  void PlayAmbience(const std::string& clipPath, float volume) { PlayAmbience(Clip(clipPath), volume); }
  void StopAmbience();
  // Cancels pending delayed effects and music changes, then fades the ambience out over a second.
  void StopFadeAmbience();

  void PlayMusic(SFX name, float volume);
  void PlayMusic(const Clip& clip, float volume);
  // Another track fades out and in (about a second in all) unless `noFade`; with `useTime` an
  // unfaded change keeps the playback position. The same track only takes the new volume.
  void ChangeMusic(SFX name, float volume, bool noFade = false, bool useTime = false);
  bool IsMusicPlaying() const;
  // Ducks a playing track to 0.1 rather than stopping it.
  void StopMusic();
  void PauseMusic();
  // A playing track goes to 0.5; a paused one resumes.
  void ContinueMusic();
  // Sets the music volume and returns the one before.
  float ChangeVolumn(float volume);

  // The settings switches.
  static bool IsSFXEnabled();
  static bool IsMusicOn();
  // Effects off also stops whatever effect, lava and ambience sound now.
  void SetSFXEnabled(bool on);

  // A random clip of the catalogue's sets, as an asset path ("" for none). The sets below win
  // when a scene gives its own.
  std::string GetWinClip() const;
  std::string GetLoseClip() const;
  std::string GetCoinDestroyClip() const;
  std::vector<std::string> winClips, loseClips, coinDestroyClips;

  // What the game asked of the sound service while effects were on, in order, by clip path
  // or SFX name, the newest KeptEffects of it. The flow tests read it: their scenes have no
  // channels and no sound files.
  struct Played {
    std::string clip;
    float volume = 0;
  };
  static constexpr size_t KeptEffects = 1024;
  qm::RingLog<Played> effects{KeptEffects};
  std::string music;  // the last track asked for
  float musicVolume = 0;
  std::string ambience;
  float ambienceVolume = 0;

 private:
  void PlayNow(const Clip& clip, float volume);
  qm::Routine DoPlayDelayed(Clip clip, float volume, float delay);
  qm::Routine DoChangeMusic(Clip clip, float volume);
  qm::Routine DoFadeAmbience();
  static std::string PickPath(const std::vector<std::string>& own, const Clip& fromCatalogue);
  Clip Catalogue(SFX name) const;
};

}  // namespace quill
