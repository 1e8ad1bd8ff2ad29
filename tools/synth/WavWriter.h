#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm::synth {

// 16-bit PCM mono WAV files.
class WavWriter {
 public:
  static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int sampleRate);
  // Writes through a temporary file and renames it, so a failed run never leaves half a sound.
  static bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace qm::synth
