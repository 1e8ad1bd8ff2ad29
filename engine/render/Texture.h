#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// An RGBA image kept in memory (straight alpha, 8 bits per channel, rows from the top).
// Devices upload it on first use and again whenever `version` changes, so code that edits
// pixels (erasing, generated shapes) calls MarkChanged() afterwards.
class Texture {
 public:
  Texture(int width, int height);
  // A PNG (or any format SDL_image reads) from a full path; null with a log line on failure.
  static std::shared_ptr<Texture> LoadFile(const std::string& fullPath);
  // A soft round dot, white, alpha falling off to the rim: the default particle.
  static std::shared_ptr<Texture> SoftDot(int size);

  // A 1 × 1 white texel, for untextured geometry that shares batches with textured.
  static std::shared_ptr<Texture> White();

  int width() const { return w; }
  int height() const { return h; }
  uint64_t id() const { return uid; }
  uint64_t version() const { return changes; }
  void MarkChanged() { ++changes; }

  uint8_t* Pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4; }
  const uint8_t* Pixel(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  }
  std::vector<uint8_t>& Data() { return pixels; }
  const std::vector<uint8_t>& Data() const { return pixels; }

  // Writes the image as PNG; false with a log line on failure.
  bool SavePng(const std::string& fullPath) const;

 private:
  int w = 0, h = 0;
  uint64_t uid = 0;
  uint64_t changes = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace qm
