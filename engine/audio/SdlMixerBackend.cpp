/*
 * Turns each play request into device-format samples and runs them on a mixer channel. Start is
 * the common path for Play and Resume: ChunkFor finds or converts the samples, FreeChannel picks a
 * channel, and owners then links that channel to the voice id. A channel can fall silent at any
 * time, so voices that played out stay in the map until Update or a reuse of their channel removes
 * them, and Find hides them meanwhile.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace qm {

namespace {
// SDL_mixer's device and channels are shared by the whole process, so one backend at a time may
// hold them. Open sets this flag and the destructor clears it last.
bool deviceHeld = false;
constexpr int kMaxChannels = 256;
}  // namespace

// Samples in the device's format, owned here: SDL_mixer only borrows them.
struct SdlMixerBackend::Chunk {
  std::vector<uint8_t> data;
  Mix_Chunk* chunk = nullptr;
  // The destructor body runs before data is destroyed, so the channel is halted while its samples
  // still exist.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
  }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
  if (deviceHeld) {
    error = "the audio device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may run at another rate or channel count than requested, so conversions target what
  // the mixer reports.
  Mix_QuerySpec(&rate, &format, &channels);
  deviceHeld = true;
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(rate, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int rate, uint16_t format, int channels)
    : deviceRate(rate), deviceFormat(format), deviceChannels(channels) {
  Mix_AllocateChannels(channelCount);
  // 0 marks a channel without a voice; real ids start at 1.
  owners.assign(static_cast<size_t>(channelCount), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
  // Chunks must be freed while the mixer is still open, so voices and cache are emptied before
  // Mix_CloseAudio.
  Mix_HaltChannel(-1);
  voices.clear();
  cache.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceHeld = false;
}

std::shared_ptr<SdlMixerBackend::Chunk> SdlMixerBackend::Convert(const AudioClip& clip, float pitch, int firstFrame,
                                                                 bool rotate) const {
  const size_t ch = static_cast<size_t>(clip.channels);
  std::vector<int16_t> src;
  src.reserve(clip.samples.size());
  // Samples are interleaved, so frame 100 of a stereo clip starts at sample 200.
  src.insert(src.end(), clip.samples.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(firstFrame) * ch), clip.samples.end());
  // A loop repeats the whole chunk, so the skipped start is appended: 10 frames started at 4
  // become 4 to 9, then 0 to 3.
  if (rotate)
    src.insert(src.end(), clip.samples.begin(), clip.samples.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(firstFrame) * ch));
  // Playing faster is the same as claiming a higher source rate and letting SDL resample.
  const int srcRate = std::max(1, static_cast<int>(std::lround(clip.sampleRate * pitch)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), srcRate, deviceFormat,
                        static_cast<Uint8>(deviceChannels), deviceRate) < 0) {
    Log::Error("audio clip '" + clip.name + "' cannot be converted for the device: " + SDL_GetError());
    return nullptr;
  }
  auto out = std::make_shared<Chunk>();
  const size_t bytes = src.size() * 2;
  // SDL converts in place and may need len_mult times the source size on the way, even when the
  // result is shorter.
  out->data.resize(std::max<size_t>(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)), 4));
  std::memcpy(out->data.data(), src.data(), bytes);
  size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = out->data.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Error("audio clip '" + clip.name + "' cannot be converted for the device: " + SDL_GetError());
      return nullptr;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  out->data.resize(std::max<size_t>(converted, 4));
  // The chunk points into data, so it is made only after the last resize, which could move the
  // buffer.
  out->chunk = Mix_QuickLoad_RAW(out->data.data(), static_cast<Uint32>(converted));
  if (!out->chunk) {
    Log::Error("audio clip '" + clip.name + "': " + Mix_GetError());
    return nullptr;
  }
  return out;
}

std::shared_ptr<SdlMixerBackend::Chunk> SdlMixerBackend::ChunkFor(const Voice& v, float at) {
  const AudioClip& clip = *v.clip;
  const int frames = clip.frames();
  // Starting at 2.5 s in a 2 s clip of 44100 Hz wraps to 0.5 s, frame 22050. The clamp below keeps
  // at least one frame when rounding lands on the end.
  int first = frames > 0 ? static_cast<int>(std::fmod(std::max(at, 0.0f), clip.length()) * clip.sampleRate) : 0;
  first = std::clamp(first, 0, std::max(frames - 1, 0));
  // Only the plain form, normal pitch from the first frame, is cached; other forms belong to a
  // single voice.
  if (v.pitch != 1 || first != 0) return Convert(clip, v.pitch, first, v.loop);
  auto it = cache.find(&clip);
  // A new clip can be allocated at the address of a freed one. The weak pointer tells them apart,
  // so stale samples are converted again.
  if (it != cache.end() && it->second.first.lock().get() == &clip) return it->second.second;
  auto chunk = Convert(clip, 1, 0, false);
  if (chunk) cache[&clip] = {v.clip, chunk};
  return chunk;
}

int SdlMixerBackend::FreeChannel() {
  for (;;) {
    for (int c = 0; c < channelCount; ++c)
      if (!Mix_Playing(c)) return c;
    // Channels double from 32 through 64 and 128 up to the limit; -1 means all of those are busy.
    if (channelCount >= kMaxChannels) return -1;
    channelCount = std::min(channelCount * 2, kMaxChannels);
    Mix_AllocateChannels(channelCount);
    owners.resize(static_cast<size_t>(channelCount), 0);
  }
}

bool SdlMixerBackend::Start(VoiceId id, Voice& v, float at) {
  auto chunk = ChunkFor(v, at);
  if (!chunk) return false;
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Warn("audio: all " + std::to_string(kMaxChannels) + " channels busy; '" + v.clip->name + "' dropped");
    return false;
  }
  // The last voice here has ended but may still be in the map, where it would seem alive again
  // once the new sound plays. Resume passes a reference into voices, which stays valid because a
  // paused voice owns no channel.
  if (VoiceId previous = owners[static_cast<size_t>(channel)]) voices.erase(previous);
  owners[static_cast<size_t>(channel)] = 0;
  // Set before playing, so the first samples already have the right loudness. A gain of 0.5 gives
  // 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Not Mix_FadeInChannel for loops: SDL_mixer 2.6 lets a short looping chunk that was faded
  // in stop after its first passes.
  if (Mix_PlayChannel(channel, chunk->chunk, v.loop ? -1 : 0) < 0) {
    Log::Warn("audio: '" + v.clip->name + "' could not start: " + Mix_GetError());
    return false;
  }
  owners[static_cast<size_t>(channel)] = id;
  v.channel = channel;
  // The voice shares ownership of the chunk, keeping the samples alive while the channel borrows
  // them.
  v.chunk = std::move(chunk);
  v.startPosition = v.length > 0 ? std::fmod(std::max(at, 0.0f), v.length) : 0;
  v.startCounter = SDL_GetPerformanceCounter();
  return true;
}

VoiceId SdlMixerBackend::Play(const PlayRequest& r) {
  // 0 means no voice: the clip was null or empty, or Start failed. An id is used up only on
  // success.
  if (!r.clip || r.clip->frames() == 0) return 0;
  Voice v;
  v.clip = r.clip;
  v.gain = r.gain;
  v.length = r.clip->length();
  v.pitch = r.pitch;
  v.loop = r.loop;
  const VoiceId id = nextVoice;
  if (!Start(id, v, r.startTime)) return 0;
  ++nextVoice;
  voices[id] = std::move(v);
  return id;
}

const SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId id) const {
  auto it = voices.find(id);
  if (it == voices.end() || (!it->second.paused && !Mix_Playing(it->second.channel))) return nullptr;
  return &it->second;
}

void SdlMixerBackend::Stop(VoiceId id) {
  auto it = voices.find(id);
  if (it == voices.end()) return;
  if (!it->second.paused) {
    Mix_HaltChannel(it->second.channel);
    owners[static_cast<size_t>(it->second.channel)] = 0;
  }
  voices.erase(it);
}

void SdlMixerBackend::Pause(VoiceId id) {
  auto it = voices.find(id);
  // A voice that has played out stays ended; Update drops it.
  if (it == voices.end() || it->second.paused || !Mix_Playing(it->second.channel)) return;
  Voice& v = it->second;
  // The place must be read before paused is set, because PositionOf then just returns
  // startPosition.
  v.startPosition = PositionOf(v);
  Mix_HaltChannel(v.channel);
  owners[static_cast<size_t>(v.channel)] = 0;
  v.channel = -1;
  v.chunk.reset();
  v.paused = true;
}

void SdlMixerBackend::Resume(VoiceId id) {
  auto it = voices.find(id);
  if (it == voices.end() || !it->second.paused) return;
  Voice& v = it->second;
  v.paused = false;
  // If no channel can be had, the voice is removed and its id counts as ended.
  if (!Start(id, v, v.startPosition)) voices.erase(it);
}

void SdlMixerBackend::SetGain(VoiceId id, float, float gain) {
  auto it = voices.find(id);
  if (it == voices.end()) return;
  // Kept for paused voices too, since Start applies it on resume.
  it->second.gain = gain;
  if (!it->second.paused)
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsAlive(VoiceId id) const { return Find(id) != nullptr; }

float SdlMixerBackend::PositionOf(const Voice& v) const {
  if (v.paused) return v.startPosition;
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - v.startCounter) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  // Position comes from elapsed time, not from the mixer. Started at 1.5 s with pitch 2, after 1 s
  // it is 3.5 s; a 3 s clip then reports 0.5 if looping, else 3.
  double pos = v.startPosition + seconds * v.pitch;
  if (v.loop && v.length > 0) pos = std::fmod(pos, static_cast<double>(v.length));
  return static_cast<float>(std::min(pos, static_cast<double>(v.length)));
}

float SdlMixerBackend::Position(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? PositionOf(*v) : 0;
}

void SdlMixerBackend::Update(float) {
  for (auto it = voices.begin(); it != voices.end();) {
    if (it->second.paused || Mix_Playing(it->second.channel)) {
      ++it;
      continue;
    }
    owners[static_cast<size_t>(it->second.channel)] = 0;
    it = voices.erase(it);
  }
  // Converted samples go once nothing holds their clip; a voice holds its clip, so its entry
  // survives while it plays.
  for (auto it = cache.begin(); it != cache.end();) it = it->second.first.expired() ? cache.erase(it) : std::next(it);
}

void SdlMixerBackend::StopAll() {
  Mix_HaltChannel(-1);
  voices.clear();
  std::fill(owners.begin(), owners.end(), 0);
}

int SdlMixerBackend::ChannelOf(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->paused ? v->channel : -1;
}

}  // namespace qm
