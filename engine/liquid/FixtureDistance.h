#pragma once

#include "engine/core/Math.h"

class b2Fixture;

namespace qm {

// Signed distance from a point to a Box2D fixture's outline (skin included): negative inside.
struct FixtureDistance {
  float distance = 0;
  Vec2 normal{};  // outward, at the nearest point of the outline

  // Measures against child `child` of the fixture (a chain's edge; 0 for other shapes).
  // False when the point is at least `reach` outside, which is all most callers need to know.
  static bool Measure(const b2Fixture& fixture, int child, Vec2 point, float reach, FixtureDistance& out);
};

}  // namespace qm
