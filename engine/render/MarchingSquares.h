#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ScalarGrid.h"

namespace qm {

// Contours of a sampled field at one level, by marching squares. Crossings are placed by
// linear interpolation along cell edges, the same way for the fill and the outline, so the
// two meet exactly. Saddle cells are decided by the cell's mean value. The field should be
// below the level on the grid's border so every contour closes.
class MarchingSquares {
 public:
  // Appends triangles covering where the field is at or above `iso`: vertices (world) and
  // index triples into them. Runs of cells wholly inside become single quads.
  static void Fill(const ScalarGrid& g, float iso, std::vector<Vec2>& vertices, std::vector<int>& indices);
  // The closed contour loops at `iso`, each with the inside on its left: outer boundaries run
  // counter-clockwise, holes clockwise.
  static void Contours(const ScalarGrid& g, float iso, std::vector<std::vector<Vec2>>& loops);
  // Drops points of a closed loop that lie within `tolerance` of the line through their
  // neighbours (Douglas–Peucker); loops that shrink below three points become empty.
  static void Simplify(std::vector<Vec2>& loop, float tolerance);

};

}  // namespace qm
