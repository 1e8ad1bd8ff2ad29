/*
 * Turns the members' positions into a list of close pairs in three passes. The first finds their
 * bounding box and picks a cell size, the second sorts them by cell, and the third compares each
 * particle with its own and neighbouring cells. Both outputs, the pairs and the cell of each
 * member, last until the next Build; with no members the grid is 0 by 0.
 */
#include "engine/liquid/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace qm {

void NeighbourGrid::Build(const std::vector<Vec2>& points, const std::vector<int>& members, float radius) {
  const int n = static_cast<int>(members.size());
  memberCell.assign(n, 0);
  pairList.clear();
  if (n == 0) {
    cellsX = cellsY = 0;
    return;
  }
  Vec2 lo = points[members[0]], hi = lo;
  for (int i : members) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
  }
  cell = radius;
  // With radius 0.5 and a span of 1000 by 1000 there would be 2001 * 2001 cells; doubling to 1 and
  // then 2 gives 501 * 501 = 251001, which fits. The count is 64-bit so that a wide span does not
  // overflow it.
  auto cellsFor = [&](float size) {
    return (static_cast<int64_t>((hi.x - lo.x) / size) + 1) * (static_cast<int64_t>((hi.y - lo.y) / size) + 1);
  };
  while (cellsFor(cell) > MaxCells) cell *= 2;
  cellsX = static_cast<int>((hi.x - lo.x) / cell) + 1;
  cellsY = static_cast<int>((hi.y - lo.y) / cell) + 1;
  const float inv = 1 / cell;

  const size_t cells = static_cast<size_t>(cellsX) * cellsY;
  cellStart.assign(cells + 1, 0);
  for (int k = 0; k < n; ++k) {
    const Vec2 p = points[members[k]];
    // Multiplying by the inverse can round up past the last cell, hence the clamp.
    const int cx = std::min(cellsX - 1, static_cast<int>((p.x - lo.x) * inv));
    const int cy = std::min(cellsY - 1, static_cast<int>((p.y - lo.y) * inv));
    memberCell[k] = cy * cellsX + cx;
    // Counting one slot ahead makes the running sum give start offsets: counts 2, 0, 3 become 0,
    // 2, 2, 5.
    ++cellStart[memberCell[k] + 1];
  }
  for (size_t c = 1; c <= cells; ++c) cellStart[c] += cellStart[c - 1];
  fill.assign(cellStart.begin(), cellStart.end() - 1);
  sortedIndex.resize(n);
  sortedPoint.resize(n);
  for (int k = 0; k < n; ++k) {
    const int at = fill[memberCell[k]]++;
    sortedIndex[at] = members[k];
    sortedPoint[at] = points[members[k]];
  }

  // Each particle pairs with the later ones of its own cell and with every one of the four
  // cells ahead of it (right; and the row above, left to right), so each pair is met once.
  const float r2 = radius * radius;
  pairList.reserve(static_cast<size_t>(n) * 8);
  auto pairWith = [&](int s, const Vec2 p, int from, int to) {
    const int a = sortedIndex[s];
    for (int t = from; t < to; ++t) {
      const Vec2 d = sortedPoint[t] - p;
      if (d.x * d.x + d.y * d.y < r2) pairList.push_back({a, sortedIndex[t]});
    }
  };
  for (int cy = 0; cy < cellsY; ++cy)
    for (int cx = 0; cx < cellsX; ++cx) {
      const int c = cy * cellsX + cx;
      const int begin = cellStart[c], end = cellStart[c + 1];
      if (begin == end) continue;
      const bool hasRight = cx + 1 < cellsX, hasAbove = cy + 1 < cellsY;
      // Cells of a row lie next to each other in the sorted arrays, so up to three cells above
      // form one run.
      const int aboveFrom = hasAbove ? cellStart[c + cellsX - (cx > 0 ? 1 : 0)] : 0;
      const int aboveTo = hasAbove ? cellStart[c + cellsX + (hasRight ? 1 : 0) + 1] : 0;
      for (int s = begin; s < end; ++s) {
        const Vec2 p = sortedPoint[s];
        pairWith(s, p, s + 1, end);
        if (hasRight) pairWith(s, p, cellStart[c + 1], cellStart[c + 2]);
        if (hasAbove) pairWith(s, p, aboveFrom, aboveTo);
      }
    }
}

}  // namespace qm
