/*
 * Turns a list of positions into a stroked line. Draw converts the points to world space, works
 * out a width and colour for each from its share of the total length, and passes the three
 * parallel arrays to Stroke. GetBounds uses the same conversion, so both follow `useWorldSpace`
 * alike.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Stroke.h"

namespace qm {

QM_FIELDS_DERIVED(LineRenderer, Renderer, positions, useWorldSpace, loop, startWidth, endWidth, colorGradient, texture)

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::WorldPoints(std::vector<Vec2>& out) const {
  out.clear();
  if (useWorldSpace) {
    for (const Vec3& p : positions) out.push_back(Vec2(p));
    return;
  }
  Affine2D m = transform->LocalToWorldMatrix();
  for (const Vec3& p : positions) out.push_back(Vec2(m.Apply(p)));
}

bool LineRenderer::GetBounds(WorldBounds& out) const {
  if (positions.size() < 2) return false;
  std::vector<Vec2> pts;
  WorldPoints(pts);
  // Half the widest end, added on every side so the box covers the line's thickness and not just
  // its centre.
  float pad = std::max(startWidth, endWidth) * 0.5f;
  out = {pts[0], pts[0]};
  for (Vec2 p : pts) {
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
  }
  out.min -= Vec2(pad, pad);
  out.max += Vec2(pad, pad);
  return true;
}

void LineRenderer::Draw(RenderContext& ctx) {
  WorldPoints(points);
  int n = static_cast<int>(points.size());
  if (n < 2) return;
  // Width and colour follow the distance along the line, so uneven spacing does not bunch them.
  widths.resize(static_cast<size_t>(n));
  colors.resize(static_cast<size_t>(n));
  float total = 0;
  // The closing segment of a loop is not counted, so t reaches 1 at the last point. Points at x =
  // 0, 1 and 4 get t = 0, 0.25 and 1.
  for (int i = 1; i < n; ++i) total += Vec2::Distance(points[static_cast<size_t>(i - 1)], points[static_cast<size_t>(i)]);
  float run = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0) run += Vec2::Distance(points[static_cast<size_t>(i - 1)], points[static_cast<size_t>(i)]);
    // When all points coincide the length is zero, and each takes the start width and colour.
    float t = total > 0 ? run / total : 0;
    widths[static_cast<size_t>(i)] = Mathf::Lerp(startWidth, endWidth, t);
    colors[static_cast<size_t>(i)] = colorGradient.Evaluate(t);
  }
  auto tex = texture.get();
  Stroke::Draw(ctx, points.data(), n, loop, widths.data(), colors.data(), tex.get());
}

}  // namespace qm
