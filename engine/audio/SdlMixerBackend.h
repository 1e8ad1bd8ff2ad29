#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace qm {

// The sound device through SDL_mixer. Every voice, music included, is a chunk on a mixer
// channel: the game runs several loops at once (music, lava, ambience) and chunk loops are
// sample-exact, where SDL_mixer's single music stream would allow one. Pitch and starting
// part-way in are made by converting the clip's samples for that one voice. Pausing halts the
// channel and keeps the place; resuming starts the voice again from there, so a paused voice
// holds no channel. SDL_mixer's own pause is not used: 2.6 takes the pause time in
// milliseconds as its paused flag, so a pause in the first millisecond after SDL starts is
// silently ignored and the voice plays out.
class SdlMixerBackend final : public AudioBackend {
 public:
  // Opens the default device; null (and the reason in `error`) when there is none or another
  // backend already holds it.
  static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
  ~SdlMixerBackend() override;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetGain(VoiceId voice, float volume, float gain) override;
  bool IsAlive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void Update(float unscaledDelta) override;
  void StopAll() override;

  // The mixer channel a voice plays on, -1 if it has ended or is paused.
  int ChannelOf(VoiceId voice) const;

 private:
  struct Chunk;
  struct Voice {
    std::shared_ptr<const AudioClip> clip;  // kept to start again from the place on resume
    int channel = -1;                       // -1 while paused
    std::shared_ptr<Chunk> chunk;
    float gain = 1;
    float startPosition = 0;  // where it last (re)started, or where it was paused
    float length = 0;
    float pitch = 1;
    bool loop = false;
    uint64_t startCounter = 0;
    bool paused = false;
  };
  SdlMixerBackend(int rate, uint16_t format, int channels);
  std::shared_ptr<Chunk> Convert(const AudioClip& clip, float pitch, int firstFrame, bool rotate) const;
  std::shared_ptr<Chunk> ChunkFor(const Voice& v, float at);
  // Puts voice `id` on a free channel from `at` seconds into its clip; false if it cannot.
  bool Start(VoiceId id, Voice& v, float at);
  int FreeChannel();
  float PositionOf(const Voice& v) const;
  const Voice* Find(VoiceId id) const;

  int deviceRate;
  uint16_t deviceFormat;
  int deviceChannels;
  int channelCount = 32;
  std::map<VoiceId, Voice> voices;
  std::vector<VoiceId> owners;  // voice on each channel
  std::map<const AudioClip*, std::pair<std::weak_ptr<const AudioClip>, std::shared_ptr<Chunk>>> cache;
  VoiceId nextVoice = 1;
};

}  // namespace qm
