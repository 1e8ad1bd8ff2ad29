#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace qm {

class Texture;

// What a renderer draws with while one camera draws: the world-to-pixel mapping of that
// camera and a batch of triangles that goes to the device whenever the texture changes.
class RenderContext {
 public:
  RenderContext(RenderDevice& device, const Camera& camera, const DeviceRect& viewport);
  ~RenderContext() { Flush(); }
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Device pixels per world unit.
  float pixelsPerUnit() const { return ppu; }
  // A world point as a pixel of the current viewport (top-left origin).
  Vec2 ToPixel(Vec2 world) const {
    float dx = world.x - camX, dy = world.y - camY;
    return {halfW + (cs * dx + sn * dy) * ppu, halfH - (-sn * dx + cs * dy) * ppu};
  }
  // The world box the viewport shows.
  const WorldBounds& view() const { return viewBounds; }

  // Appends a vertex in world space to the batch for `texture` (null: untextured) and
  // returns its index in the batch; indices then refer to it.
  void Begin(const Texture* texture, int vertexCount);
  int Vertex(Vec2 world, Color c, Vec2 uv = {});
  int Vertex(Vec2 world, const uint8_t rgba[4], Vec2 uv = {});
  void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  // A quad from four world corners in order around it (bottom-left, bottom-right, top-right,
  // top-left) with their texture coordinates.
  void Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color c);
  void Flush();

  int drawCalls = 0;
  int triangles = 0;

 private:
  RenderDevice* device;
  WorldBounds viewBounds;
  float ppu, camX, camY, cs, sn, halfW, halfH;
  const Texture* texture = nullptr;
  bool hasBatch = false;
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
};

// Colour to bytes for vertices.
inline void ToRgba8(Color c, uint8_t out[4]) {
  auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  out[0] = b(c.r);
  out[1] = b(c.g);
  out[2] = b(c.b);
  out[3] = b(c.a);
}

}  // namespace qm
