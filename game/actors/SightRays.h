#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace quill {

// How creatures look about for something to go to: a pair of rays, one to each side of the
// eyes, that sweeps from the horizontal down towards 45° below it in 9° steps; each sweep
// starts 2° lower than the one before, through ten offsets, so that over a few sweeps the rays
// pass over everything on the floor in front of the creature.
class SightRays {
 public:
  static constexpr float Length = 10.0f;
  static constexpr float SideOffset = 0.2f;  // the rays start this far beside the eyes
  static constexpr float Horizontal = 1.5707964f;

  struct Ray {
    qm::Vec2 origin{};
    qm::RaycastHit2D hit;
  };

  // The ray of side +1 (right) or −1 (left) from `eyes` at the angle whose sine and cosine are
  // `s` and `c`; it stops at the first collider in `mask`.
  static Ray Cast(qm::Vec2 eyes, int side, float s, float c, uint32_t mask);
  // Steps `angle` on after a pair of rays, and starts the next sweep at its limit.
  static void Advance(float& angle, float& deltaAngle);
};

}  // namespace quill
