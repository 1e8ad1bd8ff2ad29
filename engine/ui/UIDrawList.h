#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UIRect.h"

namespace qm {

class Texture;

// A corner of a UI polygon in canvas units (y up) with its texture coordinate and colour.
struct UIVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Collects the canvas's polygons, clips them to the current mask, turns canvas units into
// device pixels and hands batches to the device whenever the texture changes.
class UIDrawList {
 public:
  // `scale`: device pixels per canvas unit; `deviceHeight` flips y to the device's top-left.
  UIDrawList(RenderDevice* device, float scale, float deviceHeight);
  ~UIDrawList() { Flush(); }
  UIDrawList(const UIDrawList&) = delete;
  UIDrawList& operator=(const UIDrawList&) = delete;

  // Later polygons are cut to this canvas rectangle (none: no clipping).
  void SetClip(std::optional<UIRect> clip) { clipRect = clip; }

  // A convex polygon, corners in order; `texture` null draws plain colour.
  void Polygon(const Texture* texture, const UIVertex* corners, int count);
  void Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
  void Flush();

  int drawCalls = 0;
  int triangles = 0;

 private:
  RenderDevice* device;
  float scale, deviceHeight;
  std::optional<UIRect> clipRect;
  const Texture* batchTexture = nullptr;
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
  std::vector<UIVertex> scratchA, scratchB;
};

}  // namespace qm
