#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"

namespace qm {

class AudioSystem;

// Plays clips from an object: one main clip (Play, loop, pause, position) and any number of
// overlapping one-shots. Volume and mute may change at any time and are heard from the end of
// that frame, one-shots included; loop and pitch are taken when a clip starts. A source that
// is disabled, deactivated or destroyed stops; with playOnAwake it plays its clip each time it
// is enabled.
class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;          // 0..1 is heard; a one-shot's scale multiplies it
  bool loop = false;
  float pitch = 1;           // playback speed, above 0
  bool mute = false;
  bool playOnAwake = true;

  // A clip made in code; a clip path set afterwards wins over it.
  void SetClip(std::shared_ptr<const AudioClip> c);
  std::shared_ptr<const AudioClip> CurrentClip() const;

  // (Re)starts the main clip from time(); one-shots go on.
  void Play();
  // Stops the main clip and every one-shot; time() goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Something is sounding: the main clip or a one-shot, and the source is not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused; }
  // Seconds into the main clip; set while playing, it jumps there.
  float time() const;
  void SetTime(float seconds);
  // Plays a clip once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

 private:
  friend class AudioSystem;
  struct Voiced {
    VoiceId voice = 0;
    float scale = 1;
  };
  AudioSystem* Attach();
  VoiceId StartVoice(const std::shared_ptr<const AudioClip>& c, float scale, bool isLoop, bool oneShot, float at);
  float Gain(float scale) const;
  void DropEndedVoices();
  void PushGain();
  void Forget();
  bool HasVoices() const { return main.voice != 0 || !oneShots.empty(); }

  std::shared_ptr<const AudioClip> runtimeClip;
  AudioSystem* system = nullptr;
  Voiced main;
  std::vector<Voiced> oneShots;
  bool paused = false;
  float startAt = 0;
  uint64_t id = 0;
};

}  // namespace qm
