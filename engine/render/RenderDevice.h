#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace qm {

class Texture;

// One corner of a triangle in device pixels (top-left origin), with a straight-alpha colour
// that modulates the texture, and texture coordinates in 0..1. Same layout as SDL_Vertex, so
// the SDL device hands batches over without copying.
struct RenderVertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// A rectangle of device pixels from the top-left corner.
struct DeviceRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DeviceRect&) const = default;
};

// Where frames are drawn: a window, an offscreen image, or nothing.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual std::string name() const = 0;
  // Output size in pixels (the window's drawable size, or the offscreen image's).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Later draws and clears are limited to, and positioned relative to, this rectangle.
  virtual void SetViewport(const DeviceRect& rect) = 0;
  // Fills the current viewport.
  virtual void Clear(Color color) = 0;
  // Alpha-blended triangles; `texture` may be null for plain coloured ones.
  virtual void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // The whole output as it stands (before Present). False where nothing is drawn.
  virtual bool ReadPixels(Texture& out) = 0;
  // Shows the frame (windows); drops textures unused for a while.
  virtual void Present() = 0;
};

}  // namespace qm
