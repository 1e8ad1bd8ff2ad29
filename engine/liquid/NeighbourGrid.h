#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

// A uniform grid over the particles of one step, and from it each particle's neighbours
// within the kernel radius. Cells are filled by a counting sort in particle order, so the
// neighbour lists come out the same for the same positions whatever the memory layout.
class NeighbourGrid {
 public:
  // `members` lists the particle indices to sort (ascending); `points` is indexed by them.
  void Build(const std::vector<Vec2>& points, const std::vector<int>& members, float radius);

  // Neighbours of members[k] (never itself), as particle indices.
  const int* NeighboursBegin(int k) const { return neighbours.data() + neighbourStart[k]; }
  const int* NeighboursEnd(int k) const { return neighbours.data() + neighbourStart[k + 1]; }
  size_t neighbourCount() const { return neighbours.size(); }

  // Where the grid lies this step and its cell size (at least the radius).
  Vec2 origin() const { return gridOrigin; }
  float cellSize() const { return cell; }
  int width() const { return cellsX; }
  int height() const { return cellsY; }
  // The cell of members[k].
  int CellOf(int k) const { return memberCell[k]; }

 private:
  // A particle flung far away must not make the grid huge: past this many cells the cells grow.
  static constexpr int64_t MaxCells = 1 << 18;

  Vec2 gridOrigin{};
  float cell = 1;
  int cellsX = 0, cellsY = 0;
  std::vector<int> memberCell;
  std::vector<int> cellStart;
  std::vector<int> sorted;  // member positions k, grouped by cell
  std::vector<int> neighbourStart;
  std::vector<int> neighbours;
};

}  // namespace qm
