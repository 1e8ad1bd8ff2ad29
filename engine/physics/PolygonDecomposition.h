#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace qm::polygon {

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<Vec2>& outline);
// The convex hull, counter-clockwise, without points closer than `weld` to another or lying
// on a hull edge; empty when fewer than three corners remain.
std::vector<Vec2> ConvexHull(const std::vector<Vec2>& points, float weld);
// Splits a simple outline (either winding, concave allowed) into convex counter-clockwise
// pieces of at most `maxVertices` corners that together cover it.
std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& outline, int maxVertices);

}  // namespace qm::polygon
