#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace qm {

// Draws nothing; keeps what it was asked to draw so tests can check the order of the work.
class NullRenderDevice final : public RenderDevice {
 public:
  struct Batch {
    uint64_t textureId = 0;  // 0 for untextured
    int vertexCount = 0;
    int indexCount = 0;
    DeviceRect viewport;
    Color firstColor;        // colour of the batch's first vertex
  };

  NullRenderDevice(int width = 540, int height = 960) : w(width), h(height) {}
  std::string name() const override { return "null"; }
  int width() const override { return w; }
  int height() const override { return h; }
  void SetViewport(const DeviceRect& rect) override { viewport = rect; }
  void Clear(Color color) override { clears.push_back(color); }
  void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  bool ReadPixels(Texture&) override { return false; }
  void Present() override { ++presents; }

  // Forgets what was recorded; call between frames of interest.
  void Reset();

  std::vector<Batch> batches;
  std::vector<Color> clears;
  int presents = 0;

 private:
  int w, h;
  DeviceRect viewport;
};

}  // namespace qm
