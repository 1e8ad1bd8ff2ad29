#include "engine/render/MarchingSquares.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
// Cell corners counter-clockwise from the bottom-left: (i,j), (i+1,j), (i+1,j+1), (i,j+1).
// Edge k runs from corner k to corner k+1.
struct Cell {
  float v[4];
  int mask = 0;
};

inline Cell Corners(const ScalarGrid& g, int i, int j, float iso) {
  Cell c;
  c.v[0] = g.at(i, j);
  c.v[1] = g.at(i + 1, j);
  c.v[2] = g.at(i + 1, j + 1);
  c.v[3] = g.at(i, j + 1);
  for (int k = 0; k < 4; ++k)
    if (c.v[k] >= iso) c.mask |= 1 << k;
  return c;
}

// Where the level crosses an edge, interpolated from its lower-index end so the two cells
// that share the edge compute the same point.
inline Vec2 Crossing(const ScalarGrid& g, int i, int j, int edge, float iso) {
  int ax = i, ay = j, bx = i, by = j;
  switch (edge) {
    case 0: bx = i + 1; break;                        // bottom
    case 1: ax = bx = i + 1; by = j + 1; break;       // right
    case 2: ay = by = j + 1; bx = i + 1; break;       // top
    default: by = j + 1; break;                       // left
  }
  float va = g.at(ax, ay), vb = g.at(bx, by);
  float t = (iso - va) / (vb - va);
  Vec2 a = g.Point(ax, ay);
  return {a.x + static_cast<float>(bx - ax) * g.cell * t, a.y + static_cast<float>(by - ay) * g.cell * t};
}

inline bool SaddleJoined(const Cell& c, float iso) { return (c.v[0] + c.v[1] + c.v[2] + c.v[3]) * 0.25f >= iso; }

// Edge identifiers shared by neighbouring cells: horizontal edges first, then vertical ones.
inline int EdgeId(const ScalarGrid& g, int i, int j, int edge) {
  int horizontal = (g.nx - 1) * g.ny;
  switch (edge) {
    case 0: return j * (g.nx - 1) + i;
    case 1: return horizontal + j * g.nx + i + 1;
    case 2: return (j + 1) * (g.nx - 1) + i;
    default: return horizontal + j * g.nx + i;
  }
}

void FanPolygon(const Vec2* poly, int n, std::vector<Vec2>& vertices, std::vector<int>& indices) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), poly, poly + n);
  for (int k = 1; k + 1 < n; ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
}
}  // namespace

void MarchingSquares::Fill(const ScalarGrid& g, float iso, std::vector<Vec2>& vertices, std::vector<int>& indices) {
  for (int j = 0; j + 1 < g.ny; ++j) {
    int runStart = -1;
    auto closeRun = [&](int end) {
      if (runStart < 0) return;
      Vec2 q[4] = {g.Point(runStart, j), g.Point(end, j), g.Point(end, j + 1), g.Point(runStart, j + 1)};
      FanPolygon(q, 4, vertices, indices);
      runStart = -1;
    };
    for (int i = 0; i + 1 < g.nx; ++i) {
      Cell c = Corners(g, i, j, iso);
      if (c.mask == 15) {
        if (runStart < 0) runStart = i;
        continue;
      }
      closeRun(i);
      if (c.mask == 0) continue;
      Vec2 corner[4] = {g.Point(i, j), g.Point(i + 1, j), g.Point(i + 1, j + 1), g.Point(i, j + 1)};
      bool saddle = c.mask == 5 || c.mask == 10;
      if (saddle && !SaddleJoined(c, iso)) {
        // Two separate corners inside: a triangle at each.
        for (int k = 0; k < 4; ++k) {
          if (!(c.mask & (1 << k))) continue;
          Vec2 tri[3] = {corner[k], Crossing(g, i, j, k, iso), Crossing(g, i, j, (k + 3) % 4, iso)};
          FanPolygon(tri, 3, vertices, indices);
        }
        continue;
      }
      // Walk the cell's border counter-clockwise keeping inside corners and crossings: the
      // square cut by straight lines, so the piece is convex and a fan covers it.
      Vec2 poly[8];
      int n = 0;
      for (int k = 0; k < 4; ++k) {
        bool in = (c.mask >> k) & 1, nextIn = (c.mask >> ((k + 1) % 4)) & 1;
        if (in) poly[n++] = corner[k];
        if (in != nextIn) poly[n++] = Crossing(g, i, j, k, iso);
      }
      FanPolygon(poly, n, vertices, indices);
    }
    closeRun(g.nx - 1);
  }
}

void MarchingSquares::Contours(const ScalarGrid& g, float iso, std::vector<std::vector<Vec2>>& loops) {
  loops.clear();
  if (g.nx < 2 || g.ny < 2) return;
  int edges = (g.nx - 1) * g.ny + g.nx * (g.ny - 1);
  // Per edge: the edge the contour goes to next, and where the crossing is.
  thread_local std::vector<int> next;
  thread_local std::vector<Vec2> point;
  thread_local std::vector<int> starts;
  next.assign(static_cast<size_t>(edges), -1);
  point.resize(static_cast<size_t>(edges));
  starts.clear();

  for (int j = 0; j + 1 < g.ny; ++j) {
    for (int i = 0; i + 1 < g.nx; ++i) {
      Cell c = Corners(g, i, j, iso);
      if (c.mask == 0 || c.mask == 15) continue;
      // Crossings in counter-clockwise order; leaving the inside is an exit, coming back an entry.
      int edge[4], n = 0;
      bool exit[4];
      for (int k = 0; k < 4; ++k) {
        bool in = (c.mask >> k) & 1, nextIn = (c.mask >> ((k + 1) % 4)) & 1;
        if (in == nextIn) continue;
        edge[n] = k;
        exit[n] = in;
        ++n;
      }
      bool joined = SaddleJoined(c, iso);
      for (int a = 0; a < n; ++a) {
        if (!exit[a]) continue;
        // A segment from an exit to an entry keeps the inside on its left. In a saddle whose
        // middle is outside, the exit pairs with the entry before it; otherwise with the one after.
        int b = (n == 4 && !joined) ? (a + n - 1) % n : (a + 1) % n;
        int from = EdgeId(g, i, j, edge[a]), to = EdgeId(g, i, j, edge[b]);
        next[static_cast<size_t>(from)] = to;
        point[static_cast<size_t>(from)] = Crossing(g, i, j, edge[a], iso);
        point[static_cast<size_t>(to)] = Crossing(g, i, j, edge[b], iso);
        starts.push_back(from);
      }
    }
  }
  for (int s : starts) {
    if (next[static_cast<size_t>(s)] < 0) continue;
    std::vector<Vec2> loop;
    int e = s;
    while (e >= 0 && next[static_cast<size_t>(e)] >= 0) {
      loop.push_back(point[static_cast<size_t>(e)]);
      int n = next[static_cast<size_t>(e)];
      next[static_cast<size_t>(e)] = -1;
      e = n;
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
}

namespace {
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrMagnitude();
  float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

void Reduce(const std::vector<Vec2>& pts, size_t first, size_t last, float tol, std::vector<char>& keep) {
  float worst = -1;
  size_t at = first;
  for (size_t k = first + 1; k < last; ++k) {
    float d = DistanceToSegment(pts[k], pts[first], pts[last]);
    if (d > worst) {
      worst = d;
      at = k;
    }
  }
  if (worst <= tol) return;
  keep[at] = 1;
  Reduce(pts, first, at, tol, keep);
  Reduce(pts, at, last, tol, keep);
}
}  // namespace

void MarchingSquares::Simplify(std::vector<Vec2>& loop, float tolerance) {
  size_t n = loop.size();
  if (n < 4) {
    if (n < 3) loop.clear();
    return;
  }
  // Split the loop at its first point and the point farthest from it, then reduce each half.
  size_t far = 0;
  float best = -1;
  for (size_t k = 1; k < n; ++k) {
    float d = (loop[k] - loop[0]).SqrMagnitude();
    if (d > best) {
      best = d;
      far = k;
    }
  }
  std::vector<Vec2> pts(loop);
  pts.push_back(loop[0]);
  std::vector<char> keep(n + 1, 0);
  keep[0] = keep[far] = keep[n] = 1;
  Reduce(pts, 0, far, tolerance, keep);
  Reduce(pts, far, n, tolerance, keep);
  loop.clear();
  for (size_t k = 0; k < n; ++k)
    if (keep[k]) loop.push_back(pts[k]);
  if (loop.size() < 3) loop.clear();
}

}  // namespace qm
