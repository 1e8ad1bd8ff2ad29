#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

// A uniform grid over the particles of one step, and from it every pair of particles closer
// than the kernel radius, each pair once. Cells are filled by a counting sort in particle
// order and walked in cell order, so the pairs come out the same for the same positions
// whatever the memory layout.
class NeighbourGrid {
 public:
  struct Pair {
    int a, b;  // particle indices
  };

  // `members` lists the particle indices to sort (ascending); `points` is indexed by them.
  void Build(const std::vector<Vec2>& points, const std::vector<int>& members, float radius);

  const std::vector<Pair>& pairs() const { return pairList; }
  int width() const { return cellsX; }
  int height() const { return cellsY; }
  // The cell of members[k].
  int CellOf(int k) const { return memberCell[k]; }

 private:
  // A particle flung far away must not make the grid huge: past this many cells the cells grow.
  static constexpr int64_t MaxCells = 1 << 18;

  float cell = 1;
  int cellsX = 0, cellsY = 0;
  std::vector<int> memberCell;
  std::vector<int> cellStart;
  std::vector<int> fill;
  // Particles by cell: their indices and a copy of their positions, read in runs.
  std::vector<int> sortedIndex;
  std::vector<Vec2> sortedPoint;
  std::vector<Pair> pairList;
};

}  // namespace qm
