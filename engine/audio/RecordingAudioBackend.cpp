/*
 * Simulates voices in a map ordered by id, without making a sound. Play adds a voice, Update moves
 * the positions and the recorder's clock, and End removes a voice whether it was stopped or played
 * out. Record stamps a copy of the voice's current settings into the log, so an event shows the
 * values at that moment.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cmath>
#include <set>

namespace qm {

void RecordingAudioBackend::Record(Kind kind, VoiceId id, const Voice& v) {
  Event e = v.start;
  e.kind = kind;
  e.voice = id;
  e.at = static_cast<float>(clock);
  log.push_back(std::move(e));
}

VoiceId RecordingAudioBackend::Play(const PlayRequest& r) {
  // Paused voices still count as using their channel. With channels 0 and 2 taken, the search
  // stops at 1.
  std::set<int> used;
  for (auto& [id, v] : voices) used.insert(v.start.channel);
  int channel = 0;
  while (used.count(channel)) ++channel;
  Voice v;
  v.start.channel = channel;
  v.start.clip = r.clip ? r.clip->name : "";
  v.start.source = r.source;
  v.start.sourceId = r.sourceId;
  v.start.volume = r.volume;
  v.start.gain = r.gain;
  v.start.loop = r.loop;
  v.start.oneShot = r.oneShot;
  v.start.pitch = r.pitch;
  v.length = r.clip ? r.clip->length() : 0;
  // A start past the end wraps even without looping: 7 s into a 3 s clip begins at 1 s. Negative
  // starts become 0.
  v.position = v.length > 0 ? std::fmod(std::max<double>(r.startTime, 0), v.length) : 0;
  const VoiceId id = nextVoice++;
  Record(Kind::Play, id, v);
  voices[id] = std::move(v);
  return id;
}

void RecordingAudioBackend::End(VoiceId id, Kind kind) {
  auto it = voices.find(id);
  if (it == voices.end()) return;
  Record(kind, id, it->second);
  voices.erase(it);
}

void RecordingAudioBackend::Stop(VoiceId id) { End(id, Kind::Stop); }

void RecordingAudioBackend::Pause(VoiceId id) {
  auto it = voices.find(id);
  if (it == voices.end() || it->second.paused) return;
  it->second.paused = true;
  Record(Kind::Pause, id, it->second);
}

void RecordingAudioBackend::Resume(VoiceId id) {
  auto it = voices.find(id);
  if (it == voices.end() || !it->second.paused) return;
  it->second.paused = false;
  Record(Kind::Resume, id, it->second);
}

void RecordingAudioBackend::SetGain(VoiceId id, float volume, float gain) {
  auto it = voices.find(id);
  // Unchanged values leave no event, so a caller can repeat them each frame without filling the
  // log.
  if (it == voices.end() || (it->second.start.volume == volume && it->second.start.gain == gain)) return;
  it->second.start.volume = volume;
  it->second.start.gain = gain;
  Record(Kind::Volume, id, it->second);
}

bool RecordingAudioBackend::IsAlive(VoiceId id) const { return voices.count(id) != 0; }

float RecordingAudioBackend::Position(VoiceId id) const {
  auto it = voices.find(id);
  return it == voices.end() ? 0 : static_cast<float>(it->second.position);
}

void RecordingAudioBackend::Update(float dt) {
  clock += dt;
  // End erases from voices, which would break the loop over it, so the ids are gathered first.
  std::vector<VoiceId> ended;
  for (auto& [id, v] : voices) {
    if (v.paused) continue;
    v.position += dt * v.start.pitch;
    if (v.position < v.length) continue;
    // The overshoot carries into the next pass: 2.5 s in a 2 s loop becomes 0.5 s. A looping voice
    // of length 0 ends instead, as there is nothing to wrap around.
    if (v.start.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
    else ended.push_back(id);
  }
  for (VoiceId id : ended) End(id, Kind::End);
}

void RecordingAudioBackend::StopAll() {
  while (!voices.empty()) End(voices.begin()->first, Kind::Stop);
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Plays() const {
  std::vector<Event> out;
  for (const Event& e : log)
    if (e.kind == Kind::Play) out.push_back(e);
  return out;
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::PlaysOf(const std::string& clipName) const {
  std::vector<Event> out;
  for (const Event& e : log)
    if (e.kind == Kind::Play && e.clip == clipName) out.push_back(e);
  return out;
}

}  // namespace qm
