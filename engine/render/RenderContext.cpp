/*
 * Turns world-space geometry into pixel-space triangles and gathers them into batches for the
 * device. A caller opens with Begin, adds vertices and joins them by the indices returned; since
 * Begin may flush, indices from before it must not be used after it. Flush also counts what was
 * sent.
 */
#include "engine/render/RenderContext.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace qm {

namespace {
// SDL's index type is int; keep batches well inside what one call handles comfortably.
constexpr size_t kMaxBatchVertices = 60000;
}

RenderContext::RenderContext(RenderDevice& d, const Camera& c, const DeviceRect& viewport)
    : device(&d), viewBounds(c.ViewBounds()) {
  // orthographicSize is half the visible height: at 5, a viewport 960 pixels high gives 96 pixels
  // per unit.
  ppu = static_cast<float>(viewport.height) / (2.0f * std::max(c.orthographicSize, 1e-4f));
  Vec3 p = c.transform->position();
  camX = p.x;
  camY = p.y;
  float r = c.transform->rotation() * Mathf::Deg2Rad;
  cs = std::cos(r);
  sn = std::sin(r);
  halfW = static_cast<float>(viewport.width) * 0.5f;
  halfH = static_cast<float>(viewport.height) * 0.5f;
  vertices.reserve(4096);
  indices.reserve(8192);
}

void RenderContext::Begin(const Texture* t, int vertexCount) {
  // Vertex does no size check of its own, so vertexCount has to cover what is added before the
  // next Begin.
  if (hasBatch && (t != texture || vertices.size() + static_cast<size_t>(vertexCount) > kMaxBatchVertices)) Flush();
  texture = t;
  hasBatch = true;
}

int RenderContext::Vertex(Vec2 world, Color c, Vec2 uv) {
  uint8_t rgba[4];
  ToRgba8(c, rgba);
  return Vertex(world, rgba, uv);
}

int RenderContext::Vertex(Vec2 world, const uint8_t rgba[4], Vec2 uv) {
  Vec2 p = ToPixel(world);
  vertices.push_back({p.x, p.y, rgba[0], rgba[1], rgba[2], rgba[3], uv.x, uv.y});
  return static_cast<int>(vertices.size()) - 1;
}

void RenderContext::Quad(const Texture* t, const Vec2 corners[4], const Vec2 uvs[4], Color c) {
  Begin(t, 4);
  uint8_t rgba[4];
  ToRgba8(c, rgba);
  int i0 = Vertex(corners[0], rgba, uvs[0]);
  int i1 = Vertex(corners[1], rgba, uvs[1]);
  int i2 = Vertex(corners[2], rgba, uvs[2]);
  int i3 = Vertex(corners[3], rgba, uvs[3]);
  Triangle(i0, i1, i2);
  Triangle(i0, i2, i3);
}

void RenderContext::Flush() {
  // Vertices that no triangle uses are dropped without a draw call.
  if (!vertices.empty() && !indices.empty()) {
    device->DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
    ++drawCalls;
    triangles += static_cast<int>(indices.size() / 3);
  }
  vertices.clear();
  indices.clear();
  hasBatch = false;
}

}  // namespace qm
