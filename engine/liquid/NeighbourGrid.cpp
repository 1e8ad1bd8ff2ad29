#include "engine/liquid/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace qm {

void NeighbourGrid::Build(const std::vector<Vec2>& points, const std::vector<int>& members, float radius) {
  const int n = static_cast<int>(members.size());
  memberCell.assign(n, 0);
  neighbourStart.assign(n + 1, 0);
  neighbours.clear();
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
  auto cellsFor = [&](float size) {
    return (static_cast<int64_t>((hi.x - lo.x) / size) + 1) * (static_cast<int64_t>((hi.y - lo.y) / size) + 1);
  };
  while (cellsFor(cell) > MaxCells) cell *= 2;
  gridOrigin = lo;
  cellsX = static_cast<int>((hi.x - lo.x) / cell) + 1;
  cellsY = static_cast<int>((hi.y - lo.y) / cell) + 1;
  const float inv = 1 / cell;

  cellStart.assign(static_cast<size_t>(cellsX) * cellsY + 1, 0);
  for (int k = 0; k < n; ++k) {
    const Vec2 p = points[members[k]];
    const int cx = std::min(cellsX - 1, static_cast<int>((p.x - lo.x) * inv));
    const int cy = std::min(cellsY - 1, static_cast<int>((p.y - lo.y) * inv));
    memberCell[k] = cy * cellsX + cx;
    ++cellStart[memberCell[k] + 1];
  }
  for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  sorted.resize(n);
  {
    std::vector<int>& fill = neighbourStart;  // borrowed as the running write position per cell
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (int k = 0; k < n; ++k) sorted[fill[memberCell[k]]++] = k;
  }

  const float r2 = radius * radius;
  neighbourStart.assign(n + 1, 0);
  neighbours.reserve(static_cast<size_t>(n) * 12);
  for (int k = 0; k < n; ++k) {
    neighbourStart[k] = static_cast<int>(neighbours.size());
    const int i = members[k];
    const Vec2 p = points[i];
    const int cx = memberCell[k] % cellsX, cy = memberCell[k] / cellsX;
    for (int y = std::max(0, cy - 1); y <= std::min(cellsY - 1, cy + 1); ++y) {
      const int rowStart = y * cellsX;
      const int from = cellStart[rowStart + std::max(0, cx - 1)];
      const int to = cellStart[rowStart + std::min(cellsX - 1, cx + 1) + 1];
      for (int s = from; s < to; ++s) {
        const int j = members[sorted[s]];
        if (j == i) continue;
        const Vec2 d = points[j] - p;
        if (d.x * d.x + d.y * d.y < r2) neighbours.push_back(j);
      }
    }
  }
  neighbourStart[n] = static_cast<int>(neighbours.size());
}

}  // namespace qm
