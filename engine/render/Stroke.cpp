/*
 * Builds a stroke as a strip of quads with two vertices per point, one on either side of the line.
 * Offset gives the mitred direction at a point, each Draw scales it by half the width, and Strip
 * joins neighbouring pairs.
 */
#include "engine/render/Stroke.h"

#include <cmath>
#include <utility>

#include "engine/render/RenderContext.h"

namespace qm {

namespace {
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
}  // namespace

// The unit-half-width offset from point i to the stroke's left edge.
Vec2 Stroke::Offset(const Vec2* p, int n, int i, bool closed) {
  auto dir = [&](int a, int b) { return (p[b] - p[a]).Normalized(); };
  bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
  // Adding n keeps the index from going negative: point 0 of a closed line looks back to n - 1.
  Vec2 d0 = hasPrev ? dir((i - 1 + n) % n, i) : Vec2{};
  Vec2 d1 = hasNext ? dir(i, (i + 1) % n) : Vec2{};
  if (!hasPrev || d0.SqrMagnitude() == 0) return Perp(d1);
  if (!hasNext || d1.SqrMagnitude() == 0) return Perp(d0);
  Vec2 t = (d0 + d1).Normalized();
  if (t.SqrMagnitude() == 0) return Perp(d1);  // doubles straight back
  Vec2 m = Perp(t);
  float c = Vec2::Dot(m, Perp(d0));
  // A mitre of 1 / c keeps the edges half a width from the line: a right-angle turn has c of about
  // 0.707 and length 1.414. For turns of 120 degrees or more the length stays at 2, so sharp
  // corners do not shoot out.
  float len = c > 0.5f ? 1.0f / c : 2.0f;
  return m * len;
}

namespace {
// Joins the two edge vertices `corners(i)` makes at each point into a strip of quads, closing
// the ring back to the first pair when `closed`.
template <class Corners>
void Strip(RenderContext& ctx, int count, bool closed, Corners&& corners) {
  int first = -1, prevL = -1, prevR = -1;
  for (int i = 0; i < count; ++i) {
    auto [l, r] = corners(i);
    if (prevL >= 0) {
      ctx.Triangle(prevL, prevR, r);
      ctx.Triangle(prevL, r, l);
    } else {
      first = l;
    }
    prevL = l;
    prevR = r;
  }
  if (closed) {
    ctx.Triangle(prevL, prevR, first + 1);
    ctx.Triangle(prevL, first + 1, first);
  }
}
}  // namespace

void Stroke::Draw(RenderContext& ctx, const Vec2* points, int count, bool closed, float width, Color color) {
  if (count < 2) return;
  uint8_t rgba[4];
  ToRgba8(color, rgba);
  float hw = width * 0.5f;
  ctx.Begin(nullptr, count * 2 + 2);
  Strip(ctx, count, closed, [&](int i) {
    Vec2 o = Offset(points, count, i, closed) * hw;
    // The braces fix the evaluation order, left vertex before right, which the `first + 1` in
    // Strip relies on when closing the ring.
    return std::pair{ctx.Vertex(points[i] + o, rgba), ctx.Vertex(points[i] - o, rgba)};
  });
}

void Stroke::Draw(RenderContext& ctx, const Vec2* points, int count, bool closed, const float* widths,
                  const Color* colors, const Texture* texture) {
  if (count < 2) return;
  ctx.Begin(texture, count * 2 + 2);
  Strip(ctx, count, closed, [&](int i) {
    Vec2 o = Offset(points, count, i, closed) * (widths[i] * 0.5f);
    // Runs from 0 to 1 by point index, not by distance; the early return keeps the divisor above
    // zero.
    float u = static_cast<float>(i) / static_cast<float>(count - 1);
    return std::pair{ctx.Vertex(points[i] + o, colors[i], {u, 0}), ctx.Vertex(points[i] - o, colors[i], {u, 1})};
  });
}

}  // namespace qm
