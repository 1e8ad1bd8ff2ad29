#include "engine/render/MarchingSquares.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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


// Every row of cells whole.
std::span<const MarchingSquares::RowSpan> WholeRows(const ScalarGrid& g) {
  thread_local std::vector<MarchingSquares::RowSpan> rows;
  rows.assign(static_cast<size_t>(std::max(g.ny - 1, 0)), {0, std::max(g.nx - 1, 0)});
  return rows;
}

// The corner masks of a row's cells in the span, worked out without a branch: most cells of a
// pool are wholly inside or outside, and the walk then only compares a byte for them.
const uint8_t* CellMasks(const ScalarGrid& g, float iso, int j, MarchingSquares::RowSpan row) {
  thread_local std::vector<uint8_t> masks;
  const int n = std::max(row.end - row.begin, 0);
  if (masks.size() < static_cast<size_t>(n)) masks.resize(static_cast<size_t>(n));
  const float* lowRow = &g.values[static_cast<size_t>(j) * static_cast<size_t>(g.nx) + static_cast<size_t>(row.begin)];
  const float* highRow = lowRow + g.nx;
  for (int k = 0; k < n; ++k)
    masks[static_cast<size_t>(k)] = static_cast<uint8_t>((lowRow[k] >= iso) | (lowRow[k + 1] >= iso) << 1 |
                                                          (highRow[k + 1] >= iso) << 2 | (highRow[k] >= iso) << 3);
  return masks.data();
}

// The fill, row by row; with `edgeCells`, also the cells the level crosses (j * nx + i, in
// the order the rows are walked), for the contours to visit without a walk of their own.
void FillRows(const ScalarGrid& g, float iso, std::span<const MarchingSquares::RowSpan> rows,
              std::vector<Vec2>& vertices, std::vector<int>& indices, std::vector<int>* edgeCells) {
  for (int j = 0; j + 1 < g.ny; ++j) {
    const MarchingSquares::RowSpan row = rows[static_cast<size_t>(j)];
    int runStart = -1;
    auto closeRun = [&](int end) {
      if (runStart < 0) return;
      Vec2 q[4] = {g.Point(runStart, j), g.Point(end, j), g.Point(end, j + 1), g.Point(runStart, j + 1)};
      FanPolygon(q, 4, vertices, indices);
      runStart = -1;
    };
    const uint8_t* masks = CellMasks(g, iso, j, row);
    for (int i = row.begin; i < row.end; ++i) {
      const uint8_t mask = masks[i - row.begin];
      if (mask == 15) {
        if (runStart < 0) runStart = i;
        continue;
      }
      closeRun(i);
      if (mask == 0) continue;
      if (edgeCells) edgeCells->push_back(j * g.nx + i);
      Cell c = Corners(g, i, j, iso);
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
    closeRun(row.end);
  }
}

// The contours through the given cells (those the level crosses, in row order).
void ContoursOfCells(const ScalarGrid& g, float iso, const std::vector<int>& cells,
                     std::vector<std::vector<Vec2>>& loops) {
  size_t loopCount = 0;
  if (g.nx < 2 || g.ny < 2) {
    loops.clear();
    return;
  }
  const size_t edges = static_cast<size_t>((g.nx - 1) * g.ny + g.nx * (g.ny - 1));
  // Per edge: the edge the contour goes to next, and where the crossing is. Walking the loops
  // sets every entry back to -1, so the table is never cleared whole.
  thread_local std::vector<int> next;
  thread_local std::vector<Vec2> point;
  thread_local std::vector<int> starts;
  if (next.size() < edges) {
    next.resize(edges, -1);
    point.resize(edges);
  }
  starts.clear();

  for (int id : cells) {
    const int i = id % g.nx, j = id / g.nx;
    Cell c = Corners(g, i, j, iso);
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
      // Only the exit's crossing: the entry is the next cell's exit and is placed there, and
      // the walk reads a point only where a segment leaves.
      next[static_cast<size_t>(from)] = to;
      point[static_cast<size_t>(from)] = Crossing(g, i, j, edge[a], iso);
      starts.push_back(from);
    }
  }
  for (int s : starts) {
    if (next[static_cast<size_t>(s)] < 0) continue;
    if (loopCount == loops.size()) loops.emplace_back();
    std::vector<Vec2>& loop = loops[loopCount];
    loop.clear();
    int e = s;
    while (e >= 0 && next[static_cast<size_t>(e)] >= 0) {
      loop.push_back(point[static_cast<size_t>(e)]);
      int n = next[static_cast<size_t>(e)];
      next[static_cast<size_t>(e)] = -1;
      e = n;
    }
    if (loop.size() >= 3) ++loopCount;
  }
  loops.resize(loopCount);
}

thread_local std::vector<int> edgeCellScratch;
}  // namespace

void MarchingSquares::Fill(const ScalarGrid& g, float iso, std::vector<Vec2>& vertices, std::vector<int>& indices) {
  FillRows(g, iso, WholeRows(g), vertices, indices, nullptr);
}

void MarchingSquares::Fill(const ScalarGrid& g, float iso, std::span<const RowSpan> rows, std::vector<Vec2>& vertices,
                           std::vector<int>& indices) {
  FillRows(g, iso, rows, vertices, indices, nullptr);
}

void MarchingSquares::Contours(const ScalarGrid& g, float iso, std::vector<std::vector<Vec2>>& loops) {
  Contours(g, iso, WholeRows(g), loops);
}

void MarchingSquares::Contours(const ScalarGrid& g, float iso, std::span<const RowSpan> rows,
                               std::vector<std::vector<Vec2>>& loops) {
  std::vector<int>& cells = edgeCellScratch;
  cells.clear();
  for (int j = 0; j + 1 < g.ny; ++j) {
    const RowSpan row = rows[static_cast<size_t>(j)];
    const uint8_t* masks = CellMasks(g, iso, j, row);
    for (int i = row.begin; i < row.end; ++i)
      if (const uint8_t mask = masks[i - row.begin]; mask != 0 && mask != 15) cells.push_back(j * g.nx + i);
  }
  ContoursOfCells(g, iso, cells, loops);
}

void MarchingSquares::Surface(const ScalarGrid& g, float iso, std::span<const RowSpan> rows, std::vector<Vec2>& vertices,
                              std::vector<int>& indices, std::vector<std::vector<Vec2>>* loops) {
  if (!loops) {
    FillRows(g, iso, rows, vertices, indices, nullptr);
    return;
  }
  std::vector<int>& cells = edgeCellScratch;
  cells.clear();
  FillRows(g, iso, rows, vertices, indices, &cells);
  ContoursOfCells(g, iso, cells, *loops);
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
