#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// A sound: 16-bit samples, interleaved by channel. Clips are assets: an AssetRef<AudioClip>
// names either a recipe ("audio/recipes/coin_clink.json", played from the WAV the build
// synthesised from it) or a sound file under assets/ ("audio/door.wav", "audio/rain.ogg").
// WAV files are read here, so a clip knows its samples and length with or without an audio
// device; OGG needs SDL_mixer's decoder and so an open device.
class AudioClip {
 public:
  std::string name;        // file stem: "coin_clink"; the game compares clips by it
  std::string file;        // full path it came from, "" if made in code
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }

  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // Reads a PCM WAV (8, 16 or 32-bit integer, or 32-bit float); null and `error` if it is not one.
  static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);
  // Loads the clip at an asset path as described above; null with a log line on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& relativePath);
  // Where an asset path's sound file is; "" if there is none.
  static std::string ResolveFile(const std::string& relativePath);
  // Folder of the sounds the build synthesised (under Assets::GeneratedRoot()).
  static std::string GeneratedAudioDir();
};

}  // namespace qm
