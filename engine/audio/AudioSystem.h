#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace qm {

class AudioSource;
class RecordingAudioBackend;

// The engine's sound: one backend, and the sources that have voices on it. It starts with the
// recording backend, so headless runs and tests never need a device; the windowed game calls
// OpenDevice(), which keeps the recorder when no device can be opened.
//
// Each frame, before anything else runs, the backend moves on by the frame's real time
// (sounds play on while the game's time scale is 0), and voices that played out are dropped.
// After LateUpdate the sources' volume and mute, which game code may change at any point in
// the frame (fades), reach their voices.
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // Switches to the sound device; false (and a log line) if there is none. Playing voices stop.
  bool OpenDevice();
  // Back to the recorder (stops every voice).
  void UseRecorder();
  AudioBackend& backend() { return *current; }
  // The recorder when it is the backend, else null.
  RecordingAudioBackend* recorder();

  void OnInput() override;
  void OnRender() override;

  // For AudioSource.
  void Track(AudioSource* source);
  void Untrack(AudioSource* source);

 private:
  void Replace(std::unique_ptr<AudioBackend> next);

  std::unique_ptr<AudioBackend> current;
  std::vector<AudioSource*> sources;
};

}  // namespace qm
