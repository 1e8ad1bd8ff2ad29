/*
 * Cuts a polygon outline into small convex pieces, and separately builds convex hulls from loose
 * points. Decompose cleans the outline, makes it counter-clockwise, clips it into triangles and
 * then joins neighbours back together while they stay convex; an outline that is already convex
 * skips the clipping and joining. Pieces hold indices into the cleaned points until the end, so
 * shared edges are matched exactly, not by comparing floats. The turn tests in between rely on the
 * counter-clockwise order.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm::polygon {

namespace {

// Positive when b lies to the left of the line from o to a: (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. The border counts as inside, so a corner that merely touches an
// edge still blocks the ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Drops repeated and straight-through corners.
std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  // Compares with the last point kept, not the last one read, so a run of tiny steps cannot slip
  // through. The limit is squared: 1e-10 means a distance of 1e-5.
  for (Vec2 p : in)
    if (out.empty() || (p - out.back()).SqrMagnitude() > 1e-10f) out.push_back(p);
  while (out.size() > 1 && (out.front() - out.back()).SqrMagnitude() <= 1e-10f) out.pop_back();
  bool changed = true;
  // Removing a corner changes the angles at its neighbours, and the loop steps past the one that
  // slides into its place, so passes repeat until nothing is removed.
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
      float len = (c - a).Magnitude();
      // The cross product is the distance of b from line a–c times len, so for len above 1 this
      // tests a distance of 1e-6.
      if (std::fabs(Cross(a, b, c)) <= 1e-6f * (len > 1 ? len : 1)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return out;
}

// Looks for right turns only, hence the need for counter-clockwise input; the small negative limit
// lets rounding noise pass.
bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-7f) return false;
  return true;
}

// Ear clipping: each round cuts off one corner whose triangle holds no other corner. Needs at
// least three points, counter-clockwise; n points give n - 2 triangles.
std::vector<std::vector<int>> Triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> idx(pts.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::vector<std::vector<int>> tris;
  while (idx.size() > 3) {
    size_t n = idx.size();
    size_t ear = n;
    float bestTurn = -1;
    size_t fallback = 0;
    for (size_t i = 0; i < n && ear == n; ++i) {
      Vec2 a = pts[idx[(i + n - 1) % n]], b = pts[idx[i]], c = pts[idx[(i + 1) % n]];
      float turn = Cross(a, b, c);
      if (turn > bestTurn) {
        bestTurn = turn;
        fallback = i;
      }
      // A reflex or flat corner cannot be an ear, though it was still considered for the fallback
      // above.
      if (turn <= 0) continue;
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        Vec2 p = pts[idx[j]];
        // Where the outline touches itself, a different index can have the same position as a
        // triangle corner; that must not block the ear.
        if (p == a || p == b || p == c) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (empty) ear = i;
    }
    // A tangled outline has no clean ear; clipping the most convex corner still ends.
    if (ear == n) ear = fallback;
    tris.push_back({idx[(ear + n - 1) % n], idx[ear], idx[(ear + 1) % n]});
    idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  tris.push_back(idx);
  return tris;
}

// Joins two pieces along the shared edge (u → v in `a`, v → u in `b`); empty if they do not share it.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b, int u, int v) {
  // With a = {0,1,2}, b = {0,2,3}, u = 2, v = 0, all of a is copied starting at v, giving 0,1,2,
  // then b without its two shared corners adds 3. The result has na + nb - 2 corners, still
  // counter-clockwise.
  auto ia = std::find(a.begin(), a.end(), u) - a.begin();
  auto ib = std::find(b.begin(), b.end(), v) - b.begin();
  std::vector<int> out;
  size_t na = a.size(), nb = b.size();
  for (size_t k = 0; k < na; ++k) out.push_back(a[(static_cast<size_t>(ia) + 1 + k) % na]);  // v ... u
  for (size_t k = 1; k + 1 < nb; ++k) out.push_back(b[(static_cast<size_t>(ib) + 1 + k) % nb]);
  return out;
}

std::vector<Vec2> Points(const std::vector<Vec2>& pts, const std::vector<int>& piece) {
  std::vector<Vec2> out;
  for (int i : piece) out.push_back(pts[static_cast<size_t>(i)]);
  return out;
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float weld) {
  std::vector<Vec2> pts;
  for (Vec2 p : points) {
    bool near = false;
    for (Vec2 q : pts) near = near || (p - q).SqrMagnitude() < weld * weld;
    if (!near) pts.push_back(p);
  }
  if (pts.size() < 3) return {};
  // The two sweeps below need points ordered by x, then y: the first builds the lower chain left
  // to right, the second the upper chain back.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-7f) --k;
    hull[k++] = pts[i];
  }
  // t protects the finished lower chain: the upper sweep may only pop points it added itself.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-7f) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper sweep ends on the starting point again, so the last entry is dropped.
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3) return {};
  return hull;
}

std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& outline, int maxVertices) {
  std::vector<Vec2> pts = Clean(outline);
  if (pts.size() < 3) return {};
  if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  std::vector<std::vector<int>> pieces;
  if (IsConvex(pts)) {
    pieces.push_back({});
    for (size_t i = 0; i < pts.size(); ++i) pieces.back().push_back(static_cast<int>(i));
  } else {
    pieces = Triangulate(pts);
    // Merge neighbours while the union stays convex and small enough.
    bool merged = true;
    // Each merge removes one piece and restarts the scan, because the references and indices in
    // use no longer hold. The shrinking count guarantees an end.
    while (merged) {
      merged = false;
      for (size_t i = 0; i < pieces.size() && !merged; ++i) {
        for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
          const auto& a = pieces[i];
          for (size_t e = 0; e < a.size() && !merged; ++e) {
            int u = a[e], v = a[(e + 1) % a.size()];
            const auto& b = pieces[j];
            bool shares = false;
            // Both pieces are counter-clockwise, so a shared edge runs the opposite way in the
            // neighbour.
            for (size_t f = 0; f < b.size(); ++f) shares = shares || (b[f] == v && b[(f + 1) % b.size()] == u);
            if (!shares) continue;
            std::vector<int> joined = Join(a, b, u, v);
            if (static_cast<int>(joined.size()) > maxVertices || !IsConvex(Points(pts, joined))) continue;
            pieces[i] = std::move(joined);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
        }
      }
    }
  }
  // Convex pieces with too many corners become fans around their first corner.
  std::vector<std::vector<Vec2>> out;
  for (const auto& piece : pieces) {
    if (static_cast<int>(piece.size()) <= maxVertices) {
      out.push_back(Points(pts, piece));
      continue;
    }
    // With maxVertices 8 the step is 6: a 12-corner piece becomes corners 0,1–7 and 0,7–11.
    // Consecutive fans share a corner so no gap opens. maxVertices must be at least 3, or the step
    // would not advance.
    size_t step = static_cast<size_t>(maxVertices - 2);
    for (size_t start = 1; start + 1 < piece.size(); start += step) {
      std::vector<Vec2> fan{pts[static_cast<size_t>(piece[0])]};
      for (size_t k = start; k < piece.size() && k <= start + step; ++k) fan.push_back(pts[static_cast<size_t>(piece[k])]);
      out.push_back(std::move(fan));
    }
  }
  return out;
}

}  // namespace qm::polygon
