/*
 * Turns an asset path into a clip of interleaved 16-bit samples held in memory. Load first asks
 * ResolveFile for a real file on disk, then sends names ending in .wav to FromWav and everything
 * else to DecodeWithMixer; both finish in Create, and the full path is filled in afterwards.
 * Failures come back as a null clip with a log line, except that FromWav hands its reason to the
 * caller through a string. A static initializer registers Load with Assets as the loader for this
 * type.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/reflect/Assets.h"

namespace qm {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// OGG (and anything else SDL_mixer reads) decoded by the open device, then brought back to
// 16-bit samples at the device's rate.
std::shared_ptr<AudioClip> DecodeWithMixer(const std::string& file, const std::string& name) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Mix_LoadWAV converts to the open device's format, so without a device there is no target
  // format and no rate to record in the clip.
  if (!Mix_QuerySpec(&rate, &format, &channels)) {
    Log::Error("audio clip '" + name + "': " + file + " can only be decoded with the audio device open (use WAV)");
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    Log::Error("audio clip '" + name + "': " + file + ": " + Mix_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Rate and channel count are the same on both sides, so only the sample format can change.
  SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, static_cast<Uint8>(channels), rate);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the input.
  std::vector<uint8_t> buf(static_cast<size_t>(chunk->alen) * std::max(cvt.len_mult, 1));
  std::memcpy(buf.data(), chunk->abuf, chunk->alen);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(chunk->alen);
  Mix_FreeChunk(chunk);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error("audio clip '" + name + "': " + file + ": " + SDL_GetError());
    return nullptr;
  }
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  std::vector<int16_t> samples(static_cast<size_t>(bytes) / 2);
  std::memcpy(samples.data(), buf.data(), samples.size() * 2);
  auto clip = AudioClip::Create(name, rate, channels, std::move(samples));
  clip->file = file;
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<int16_t> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = sampleRate;
  c->channels = channels;
  c->samples = std::move(samples);
  return c;
}

// Walks the RIFF chunks, noting the format and where the sample bytes lie, and converts only after
// the walk, so the two chunks may come in either order and unknown ones are skipped.
std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& b, const std::string& name, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Read32(&b[at + 4]);
    const size_t body = at + 8;
    // The declared size is cut to the bytes left in the file, so later reads of this chunk stay
    // inside the buffer.
    const size_t available = std::min<size_t>(size, b.size() - body);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && available >= 16) {
      format = Read16(&b[body]);
      channels = Read16(&b[body + 2]);
      rate = static_cast<int>(Read32(&b[body + 4]));
      bits = Read16(&b[body + 14]);
      if (format == 0xFFFE && available >= 26) format = Read16(&b[body + 24]);  // extensible: the sub-format
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = &b[body];
      dataBytes = available;  // a header that overstates the data is read as far as the file goes
    }
    // Chunks are padded to an even length: one with size 5 takes 6 bytes after its header. The
    // declared size is used here, so an overstated one ends the loop.
    at = body + size + (size & 1);
  }
  if (!data || channels <= 0 || rate <= 0) {
    error = "no 'fmt ' or 'data' chunk";
    return nullptr;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 32);
  const bool fp = format == 3 && bits == 32;
  if (!pcm && !fp) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return nullptr;
  }
  const size_t width = static_cast<size_t>(bits / 8);
  // Rounds down to whole frames, so a cut-off file leaves no partial one: 11 bytes of 16-bit
  // stereo give 5 samples, then 2 frames, so 4 samples are kept.
  const size_t count = dataBytes / width / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * width;
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (bits == 8) samples[i] = static_cast<int16_t>((p[0] - 128) << 8);
    else if (bits == 16) samples[i] = static_cast<int16_t>(Read16(p));
    else if (pcm) samples[i] = static_cast<int16_t>(static_cast<int32_t>(Read32(p)) >> 16);
    else {
      float f;
      uint32_t u = Read32(p);
      std::memcpy(&f, &u, 4);
      // Clamping first keeps out-of-range floats from overflowing the 16-bit cast; 0.5 becomes
      // 16383.
      samples[i] = static_cast<int16_t>(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
    }
  }
  return Create(name, rate, channels, std::move(samples));
}

std::string AudioClip::GeneratedAudioDir() { return Assets::GeneratedPath("audio"); }

std::string AudioClip::ResolveFile(const std::string& relativePath) {
  std::error_code ec;
  // Only the recipe's stem is kept, so audio/recipes/coin_clink.json maps to coin_clink.wav in the
  // generated folder, and recipes in different subfolders must not share a stem. The recipe file
  // itself is not checked.
  if (relativePath.rfind("audio/recipes/", 0) == 0 && EndsWith(relativePath, ".json")) {
    std::string wav = GeneratedAudioDir() + "/" + Stem(relativePath) + ".wav";
    return std::filesystem::is_regular_file(wav, ec) ? wav : "";
  }
  return Assets::Exists(relativePath) ? Assets::FullPath(relativePath) : "";
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relativePath) {
  const std::string name = Stem(relativePath);
  const std::string file = ResolveFile(relativePath);
  if (file.empty()) {
    Log::Error("no sound file for audio clip '" + relativePath + "'" +
               (EndsWith(relativePath, ".json") ? " (the build target qm_sounds makes it under " + GeneratedAudioDir() + ")"
                                                : std::string()));
    return nullptr;
  }
  if (!EndsWith(file, ".wav")) return DecodeWithMixer(file, name);
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened leaves this empty, and FromWav then rejects it as not being
  // RIFF/WAVE.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto clip = FromWav(bytes, name, error);
  if (!clip) {
    Log::Error("audio clip '" + relativePath + "': " + file + ": " + error);
    return nullptr;
  }
  clip->file = file;
  return clip;
}

namespace {
// The bool exists only so that its initializer runs the registration during static initialization.
const bool registered = [] {
  Assets::RegisterLoader<AudioClip>([](const std::string& path) { return AudioClip::Load(path); });
  return true;
}();
}  // namespace

}  // namespace qm
