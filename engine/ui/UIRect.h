#pragma once
#include "engine/core/Math.h"

namespace qm {

// A rectangle in canvas units, y up.
struct UIRect {
  Vec2 min;
  Vec2 size;
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  static UIRect Intersect(const UIRect& a, const UIRect& b) {
    Vec2 lo{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
    Vec2 hi{std::min(a.max().x, b.max().x), std::min(a.max().y, b.max().y)};
    return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
  }
  bool operator==(const UIRect&) const = default;
};

// Where a UI element is: its rectangle in its own space (the pivot at the origin) and the
// matrix from that space to canvas units.
struct UINode {
  Affine2D toCanvas;
  UIRect rect;
  Vec2 ToCanvas(Vec2 local) const { return Vec2(toCanvas.Apply(Vec3(local))); }
  // The local point under a canvas point.
  Vec2 ToLocal(Vec2 canvas) const { return Vec2(toCanvas.Inverse().Apply(Vec3(canvas))); }
  bool Contains(Vec2 canvasPoint) const { return rect.Contains(ToLocal(canvasPoint)); }
  // The axis-aligned box around the rectangle in canvas units.
  UIRect CanvasBounds() const {
    Vec2 c[4] = {ToCanvas(rect.min), ToCanvas({rect.max().x, rect.min.y}), ToCanvas(rect.max()),
                 ToCanvas({rect.min.x, rect.max().y})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
  }
};

}  // namespace qm
