#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace qm {

class RenderContext;
class Texture;

// Turns polylines into triangle strips with mitred joins (mitres longer than twice the
// half-width are cut back, so sharp turns do not spike).
class Stroke {
 public:
  // One colour and width along the whole line.
  static void Draw(RenderContext& ctx, const Vec2* points, int count, bool closed, float width, Color color);
  // Width and colour per point; `texture` (may be null) is stretched along the line.
  static void Draw(RenderContext& ctx, const Vec2* points, int count, bool closed, const float* widths,
                   const Color* colors, const Texture* texture);

 private:
  static Vec2 Offset(const Vec2* p, int count, int i, bool closed);
};

}  // namespace qm
