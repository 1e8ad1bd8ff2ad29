#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace qm {

// The one engine-wide generator. Tests and headless runs seed it for repeatable play.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  // Ints: max exclusive; returns min when max <= min.
  static int Range(int min, int max);
  // In [0, 1], both ends inclusive.
  static float value();
  static Vec2 insideUnitCircle();
  static Vec3 insideUnitSphere();
};

}  // namespace qm
