/*
 * Builds a complete WAV file in memory, then puts it on disk under its final name only once the
 * bytes are written. Encode and Write share no state, so the bytes can be used without touching
 * the disk.
 */
#include "tools/synth/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qm::synth {

namespace {
// Writes little-endian fields into a buffer sized up front (growing it byte by byte trips a
// false overflow warning of g++ 12 at -O2).
class Cursor {
 public:
  // Keeps a reference and never grows the buffer, which must outlive the cursor and have room for
  // every Put.
  explicit Cursor(std::vector<uint8_t>& buffer) : b(buffer) {}
  void Put32(uint32_t v) {
    // Lowest byte first: 44100 (0xAC44) becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void Put16(uint16_t v) {
    b[at++] = static_cast<uint8_t>(v);
    b[at++] = static_cast<uint8_t>(v >> 8);
  }
  void PutTag(const char* tag) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(tag[i]);
  }

 private:
  std::vector<uint8_t>& b;
  size_t at = 0;
};
}  // namespace

std::vector<uint8_t> WavWriter::Encode(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> buffer(44 + static_cast<size_t>(dataBytes));
  Cursor b(buffer);
  b.PutTag("RIFF");
  // Counts what follows this field, the 44-byte header less 8: one second at 44100 Hz has 88200
  // data bytes and stores 88236.
  b.Put32(36 + dataBytes);
  b.PutTag("WAVE");
  b.PutTag("fmt ");
  b.Put32(16);
  b.Put16(1);  // PCM
  b.Put16(1);  // mono
  b.Put32(static_cast<uint32_t>(sampleRate));
  b.Put32(static_cast<uint32_t>(sampleRate) * 2);
  b.Put16(2);
  b.Put16(16);
  b.PutTag("data");
  b.Put32(dataBytes);
  for (int16_t s : samples) b.Put16(static_cast<uint16_t>(s));
  return buffer;
}

bool WavWriter::Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = path + ": cannot be written";
      return false;
    }
  }
  // The block above has closed the stream, so the file is complete before it takes the target's
  // name.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    // The message is built first because the remove below overwrites `ec`.
    error = path + ": cannot be written: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace qm::synth
