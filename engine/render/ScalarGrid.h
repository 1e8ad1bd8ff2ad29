#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace qm {

// Samples of a scalar field on a regular grid: `nx` × `ny` points `cell` apart, sample (0, 0)
// at `origin`, rows from the bottom.
struct ScalarGrid {
  int nx = 0, ny = 0;
  float cell = 1;
  Vec2 origin;
  std::vector<float> values;

  void Reset(int sizeX, int sizeY, float spacing, Vec2 at) {
    nx = sizeX;
    ny = sizeY;
    cell = spacing;
    origin = at;
    values.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0.0f);
  }
  float& at(int i, int j) { return values[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)]; }
  float at(int i, int j) const { return values[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)]; }
  Vec2 Point(int i, int j) const { return {origin.x + static_cast<float>(i) * cell, origin.y + static_cast<float>(j) * cell}; }
};

}  // namespace qm
