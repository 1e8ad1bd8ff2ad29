#pragma once

#include "engine/core/Math.h"
#include "engine/liquid/ParticleId.h"

namespace qm {

class Collider2D;

// A particle that began touching a collider (or entered a trigger) during the last step.
struct LiquidContact {
  ParticleId particle;
  Collider2D* collider = nullptr;
  bool isTrigger = false;
  Vec2 point{};
  // From the collider towards the particle.
  Vec2 normal{};
  // What the particle and the collider exchanged on first touch; 0 for a trigger.
  float normalImpulse = 0;
};

// A particle that began touching a particle of another material during the last step (water
// meeting lava). Each of the two reports its own meeting, as two drops' bodies would.
struct LiquidMeeting {
  ParticleId particle;
  ParticleId other;
};

}  // namespace qm
