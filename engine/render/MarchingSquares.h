#pragma once
#include <span>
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
  // The cells of one row of cells worth visiting, columns [begin, end): every cell of the row
  // outside it has all four corners below the level. A field that is mostly empty (a few
  // drops in a tall room) is then walked only where something is.
  struct RowSpan {
    int begin = 0, end = 0;
  };

  // Appends triangles covering where the field is at or above `iso`: vertices (world) and
  // index triples into them. Runs of cells wholly inside become single quads.
  static void Fill(const ScalarGrid& g, float iso, std::vector<Vec2>& vertices, std::vector<int>& indices);
  // The same, visiting only each row's span (one span per row of cells, g.ny - 1 of them).
  static void Fill(const ScalarGrid& g, float iso, std::span<const RowSpan> rows, std::vector<Vec2>& vertices,
                   std::vector<int>& indices);
  // The closed contour loops at `iso`, each with the inside on its left: outer boundaries run
  // counter-clockwise, holes clockwise. The loops' own storage is reused from call to call.
  static void Contours(const ScalarGrid& g, float iso, std::vector<std::vector<Vec2>>& loops);
  static void Contours(const ScalarGrid& g, float iso, std::span<const RowSpan> rows,
                       std::vector<std::vector<Vec2>>& loops);
  // Fill and, when `loops` is given, the contours, the cells looked at once for both.
  static void Surface(const ScalarGrid& g, float iso, std::span<const RowSpan> rows, std::vector<Vec2>& vertices,
                      std::vector<int>& indices, std::vector<std::vector<Vec2>>* loops);
  // Drops points of a closed loop that lie within `tolerance` of the line through their
  // neighbours (Douglas–Peucker); loops that shrink below three points become empty.
  static void Simplify(std::vector<Vec2>& loop, float tolerance);

};

}  // namespace qm
