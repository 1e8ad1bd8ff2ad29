#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace qm {

// One playing instance of a clip. 0 is never a voice.
using VoiceId = uint64_t;

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  std::string source;       // name of the object whose source plays it
  uint64_t sourceId = 0;    // which AudioSource
  float volume = 1;         // as asked: the source's volume times a one-shot's scale (may exceed 1)
  float gain = 1;           // what is heard: volume clamped to 0..1, 0 while muted
  bool loop = false;
  bool oneShot = false;
  float pitch = 1;          // playback speed; 2 = an octave up and half as long
  float startTime = 0;      // seconds into the clip
};

// Where sounds go: the SDL_mixer device, or a recorder for headless runs and tests. Voices
// end by themselves when a non-looping clip has played out.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float volume, float gain) = 0;
  // Not yet played out or stopped (a paused voice is still alive).
  virtual bool IsAlive(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual float Position(VoiceId voice) const = 0;
  // Once per frame, with the frame's real time.
  virtual void Update(float unscaledDelta) = 0;
  virtual void StopAll() = 0;
};

}  // namespace qm
