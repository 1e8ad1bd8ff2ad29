/*
 * Drives one main voice and a list of one-shot voices on the audio backend for a single component.
 * Play and PlayOneShot attach to the engine's AudioSystem on first use, start voices through
 * StartVoice and have the system track this source while it has voices. The paused flag covers
 * main voice and one-shots together. DropEndedVoices, PushGain and Forget are private hooks for
 * AudioSystem, a friend class; the first two need an attached system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace qm {

QM_FIELDS(AudioSource, clip, volume, loop, pitch, mute, playOnAwake)
QM_METHODS(AudioSource, Play, Stop, Pause, UnPause)

namespace {
// Starts at 1 because an id of 0 marks a source that has not been given one.
uint64_t nextSourceId = 1;
}

AudioSource::~AudioSource() {
  if (system) system->Untrack(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  // CurrentClip prefers the asset reference, so it is cleared to let the runtime clip through.
  // Voices already sounding are left alone; the new clip is taken up by the next Play or by a
  // SetTime that restarts the main voice.
  clip.SetPath("");
  runtimeClip = std::move(c);
}

std::shared_ptr<const AudioClip> AudioSource::CurrentClip() const {
  if (clip) return clip.get();
  return runtimeClip;
}

// Returns null when no engine is current, and callers then give up quietly. The id survives
// Forget, so a source that attaches again keeps it.
AudioSystem* AudioSource::Attach() {
  if (!system && Engine::Current()) system = &Engine::Current()->GetSystem<AudioSystem>();
  if (!id) id = nextSourceId++;
  return system;
}

// With volume 0.8, a scale of 2 gives 1.6, heard as 1. Muting only silences a voice, which goes on
// playing.
float AudioSource::Gain(float scale) const { return mute ? 0 : std::clamp(volume * scale, 0.0f, 1.0f); }

// Needs a successful Attach beforehand, since system is used unchecked. A backend result of 0
// means no voice started, so the source is not tracked for it.
VoiceId AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& c, float scale, bool isLoop, bool oneShot, float at) {
  PlayRequest r;
  r.clip = c;
  r.source = gameObject ? gameObject->name : "";
  r.sourceId = id;
  r.volume = volume * scale;
  r.gain = Gain(scale);
  r.loop = isLoop;
  r.oneShot = oneShot;
  r.pitch = pitch > 0 ? pitch : 1;
  r.startTime = at;
  VoiceId v = system->backend().Play(r);
  if (v) system->Track(this);
  return v;
}

void AudioSource::Play() {
  auto c = CurrentClip();
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Log::Warn("audio: '" + (gameObject ? gameObject->name : std::string()) + "' cannot play '" + c->name +
              "': its source is disabled or inactive");
    return;
  }
  if (!Attach()) return;
  if (main.voice) system->backend().Stop(main.voice);
  // startAt keeps the last SetTime value until Stop or the clip's natural end clears it, so
  // playing again restarts from that point.
  main = {StartVoice(c, 1, loop, false, startAt), 1};
  // The flag is shared, so starting the main clip also releases paused one-shots; the new main
  // voice was never paused.
  if (paused) {
    for (Voiced& v : oneShots) system->backend().Resume(v.voice);
    paused = false;
  }
}

void AudioSource::Stop() {
  startAt = 0;
  paused = false;
  if (!system) return;
  if (main.voice) system->backend().Stop(main.voice);
  for (Voiced& v : oneShots) system->backend().Stop(v.voice);
  main = {};
  oneShots.clear();
  system->Untrack(this);
}

void AudioSource::Pause() {
  // Without voices the flag stays clear, otherwise a later one-shot would start out paused.
  if (!system || paused || !HasVoices()) return;
  paused = true;
  if (main.voice) system->backend().Pause(main.voice);
  for (Voiced& v : oneShots) system->backend().Pause(v.voice);
}

void AudioSource::UnPause() {
  if (!system || !paused) return;
  paused = false;
  if (main.voice) system->backend().Resume(main.voice);
  for (Voiced& v : oneShots) system->backend().Resume(v.voice);
}

bool AudioSource::isPlaying() const {
  if (!system || paused) return false;
  AudioBackend& b = system->backend();
  // A voice that played out keeps its id here until DropEndedVoices runs, so a nonzero id alone
  // does not prove sound.
  if (main.voice && b.IsAlive(main.voice)) return true;
  return std::any_of(oneShots.begin(), oneShots.end(), [&](const Voiced& v) { return b.IsAlive(v.voice); });
}

float AudioSource::time() const {
  if (system && main.voice && system->backend().IsAlive(main.voice)) return system->backend().Position(main.voice);
  return startAt;
}

void AudioSource::SetTime(float seconds) {
  startAt = std::max(seconds, 0.0f);
  // With no live main voice the position is only remembered for the next Play.
  if (!system || !main.voice || !system->backend().IsAlive(main.voice)) return;
  auto c = CurrentClip();
  system->backend().Stop(main.voice);
  main = {c ? StartVoice(c, 1, loop, false, startAt) : 0, 1};
  // The replacement voice starts out running, so a paused source must pause it again.
  if (paused && main.voice) system->backend().Pause(main.voice);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  PlayOneShot(std::shared_ptr<const AudioClip>(oneShot.get()), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warn("audio: '" + (gameObject ? gameObject->name : std::string()) + "' cannot play '" + oneShot->name +
              "': its source is disabled or inactive");
    return;
  }
  if (!Attach()) return;
  if (VoiceId v = StartVoice(oneShot, volumeScale, false, true, 0)) {
    oneShots.push_back({v, volumeScale});
    // A one-shot asked for during a pause is held at once and heard after UnPause.
    if (paused) system->backend().Pause(v);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && CurrentClip()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::DropEndedVoices() {
  AudioBackend& b = system->backend();
  if (main.voice && !b.IsAlive(main.voice)) {
    main = {};
    startAt = 0;
  }
  std::erase_if(oneShots, [&](const Voiced& v) { return !b.IsAlive(v.voice); });
  if (!HasVoices()) {
    // Clearing the flag once everything has ended lets the next one-shot sound immediately.
    paused = false;
    system->Untrack(this);
  }
}

// Recomputes from each voice's stored scale, which is how a volume or mute change reaches voices
// already playing.
void AudioSource::PushGain() {
  AudioBackend& b = system->backend();
  if (main.voice) b.SetGain(main.voice, volume * main.scale, Gain(main.scale));
  for (const Voiced& v : oneShots) b.SetGain(v.voice, volume * v.scale, Gain(v.scale));
}

// Drops the voice ids without any backend call, leaving the source detached until the next Attach.
void AudioSource::Forget() {
  system = nullptr;
  main = {};
  oneShots.clear();
  paused = false;
}

}  // namespace qm
