#pragma once

namespace qm {

// How one kind of liquid moves. Every particle shares the world's spacing; a material only
// changes how heavy a particle is, how thick it flows and how much it clings together.
struct LiquidMaterial {
  // Mass of one particle, in Box2D's units: what a particle pushes a body with.
  float particleMass = 0.01f;
  // XSPH blend towards the neighbours' velocity, per step (0: none, 1: moves as one lump).
  float viscosity = 0.1f;
  // Pull between particles a little apart, units per second squared at the strongest.
  float cohesion = 2.0f;
  float gravityScale = 1;
  // Fraction of velocity lost per second, like a body's linear drag.
  float drag = 0.1f;
  // Speed cap, units per second: the fastest a drop may fly in a round.
  float maxSpeed = 12;

  // A 1 x 1 box of density 1 weighs 1; water at the default spacing weighs about the same per area.
  static LiquidMaterial Water() { return {}; }
  // Heavier, so it stays under water, and thick.
  static LiquidMaterial Lava() { return {0.03f, 0.35f, 3.0f, 1, 0.5f, 12}; }
};

}  // namespace qm
