/*
 * Draws all values from one Mersenne Twister with a fixed starting seed, so the sequence repeats
 * from run to run unless InitState reseeds it.
 */
#include "engine/core/Random.h"

#include <random>

namespace qm {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}
// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit() { return static_cast<float>(Engine()() >> 8) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Range(2, 5) has span 3, so the remainder is 0 to 2 and the result 2, 3 or 4.
  return min + static_cast<int>(Engine()() % span);
}

float Random::value() { return Unit(); }

Vec2 Random::insideUnitCircle() {
  // Redraws points outside the circle, which keeps the spread even but makes the number of draws
  // per call vary.
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

}  // namespace qm
