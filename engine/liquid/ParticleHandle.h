#pragma once

#include "engine/core/Math.h"
#include "engine/liquid/ParticleId.h"

namespace qm {

class Collider2D;
class LiquidWorld;

// What a piece that takes hold of a drop (a pipe mouth, a teleport pad) does with it: take it
// out of the flow, stop it, carry it, hide it and let it go with a velocity of its own. A
// holder identifies itself by its collider; a particle it let go cannot be taken by the same
// holder again until it has left that collider, so a pad does not catch what it just threw.
class ParticleHandle {
 public:
  ParticleHandle(LiquidWorld& world, ParticleId id) : world(&world), particle(id) {}

  // False when the particle is gone, already held, or just let go by this holder.
  bool Take(const Collider2D* holder);
  // Keeps the particle where it is.
  void Stop();
  void Move(Vec2 to);
  // Out of sight and out of touch until released.
  void Hide();
  void Release(Vec2 velocity);

  bool IsHeld() const;
  bool IsAlive() const;
  ParticleId id() const { return particle; }

 private:
  LiquidWorld* world;
  ParticleId particle;
};

}  // namespace qm
