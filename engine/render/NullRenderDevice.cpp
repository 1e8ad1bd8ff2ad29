/*
 * Records each draw call as a batch of counts, texture id, viewport and first colour instead of
 * drawing it, until Reset empties the record.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/Texture.h"

namespace qm {

void NullRenderDevice::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                     const int*, int indexCount) {
  Batch b;
  b.textureId = texture ? texture->id() : 0;
  b.vertexCount = vertexCount;
  b.indexCount = indexCount;
  b.viewport = viewport;
  if (vertexCount > 0)
    b.firstColor = {vertices[0].r / 255.0f, vertices[0].g / 255.0f, vertices[0].b / 255.0f, vertices[0].a / 255.0f};
  batches.push_back(b);
}

// The viewport stays as last set, so later batches still carry it.
void NullRenderDevice::Reset() {
  batches.clear();
  clears.clear();
  presents = 0;
}

}  // namespace qm
