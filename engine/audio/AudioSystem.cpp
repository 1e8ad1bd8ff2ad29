/*
 * Owns the one active backend and a list of borrowed source pointers, and swaps backends through
 * Replace. Track and Untrack keep the list; OnInput advances the backend before the sources drop
 * ended voices, and OnRender lets the sources push their gain.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qm {

AudioSystem::AudioSystem() : current(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources) s->Forget();
  current->StopAll();
}

void AudioSystem::Replace(std::unique_ptr<AudioBackend> next) {
  // Sources stop before the swap because both backends number voices from 1, so an old id could
  // name a different voice afterwards. The loop walks a copy, so a source may untrack itself
  // during Stop.
  for (AudioSource* s : std::vector<AudioSource*>(sources)) s->Stop();
  current->StopAll();
  current = std::move(next);
}

bool AudioSystem::OpenDevice() {
  if (dynamic_cast<SdlMixerBackend*>(current.get())) return true;
  std::string error;
  auto device = SdlMixerBackend::Open(error);
  if (!device) {
    Log::Warn("audio: " + error + "; sounds are recorded, not played");
    return false;
  }
  Replace(std::move(device));
  return true;
}

void AudioSystem::UseRecorder() {
  if (!recorder()) Replace(std::make_unique<RecordingAudioBackend>());
}

RecordingAudioBackend* AudioSystem::recorder() { return dynamic_cast<RecordingAudioBackend*>(current.get()); }

void AudioSystem::OnInput() {
  current->Update(Time::unscaledDeltaTime);
  for (AudioSource* s : std::vector<AudioSource*>(sources)) s->DropEndedVoices();
}

void AudioSystem::OnRender() {
  for (AudioSource* s : sources) s->PushGain();
}

void AudioSystem::Track(AudioSource* source) {
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) { std::erase(sources, source); }

}  // namespace qm
