#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/RingLog.h"

namespace qm {

// Plays nothing but remembers what happened: each play with its clip, source, channel, volume
// and loop flag, and each stop, pause, resume, volume change and natural end, the newest
// KeptEvents of them (a headless session of many retries would otherwise keep every one). Play positions move
// with the frames' real time, so a non-looping clip ends once its length has passed.
class RecordingAudioBackend final : public AudioBackend {
 public:
  enum class Kind { Play, Stop, Pause, Resume, Volume, End };
  struct Event {
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    int channel = 0;          // lowest channel free when it started, like a mixer would pick
    std::string clip;
    std::string source;
    uint64_t sourceId = 0;
    float volume = 0;
    float gain = 0;
    bool loop = false;
    bool oneShot = false;
    float pitch = 1;
    float at = 0;             // recorder time (seconds of real time since it was made)
  };

  static constexpr size_t KeptEvents = 4096;

  const char* name() const override { return "recording"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetGain(VoiceId voice, float volume, float gain) override;
  bool IsAlive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void Update(float unscaledDelta) override;
  void StopAll() override;

  const RingLog<Event>& events() const { return log; }
  std::vector<Event> Plays() const;
  std::vector<Event> PlaysOf(const std::string& clipName) const;
  int ActiveVoices() const { return static_cast<int>(voices.size()); }
  void Clear() { log.clear(); }

 private:
  struct Voice {
    Event start;
    double position = 0;  // double: frame deltas summed in float would end a clip a frame late
    double length = 0;
    bool paused = false;
  };
  void Record(Kind kind, VoiceId id, const Voice& v);
  void End(VoiceId id, Kind kind);

  std::map<VoiceId, Voice> voices;
  RingLog<Event> log{KeptEvents};
  VoiceId nextVoice = 1;
  double clock = 0;
};

}  // namespace qm
