#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <box2d/b2_collision.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/liquid/LiquidContact.h"
#include "engine/liquid/LiquidMaterial.h"
#include "engine/liquid/NeighbourGrid.h"
#include "engine/liquid/ParticleId.h"

class b2Fixture;
class b2World;

namespace qm {

class Collider2D;
class ParticleHandle;
class PhysicsWorld;

// Water and lava as particles of our own, stepped right after the Box2D world in each fixed
// step: position-based density (a few Jacobi iterations), XSPH viscosity and a little
// cohesion. Particles collide with every Box2D fixture through its shape, push dynamic
// bodies with the impulse they exert, and report what they began to touch after the step.
// Nothing here depends on pointer values or threads, so the same input gives the same
// particles bit for bit.
class LiquidWorld final : public EngineSystem {
 public:
  // A round holds at most this many; Spawn refuses beyond it.
  static constexpr int MaxParticles = 2000;
  static constexpr int Water = 0;
  static constexpr int Lava = 1;
  static constexpr int DefaultLayer = 4;

  LiquidWorld();
  ~LiquidWorld() override;
  // The current engine's liquid, created on first use.
  static LiquidWorld& Get();

  // After the Box2D world (order 0), so particles meet bodies where this step left them.
  int order() const override { return 10; }
  void OnPhysicsStep(float dt) override;
  // Particles belong to the scene that made them.
  void OnSceneUnloading() override { Clear(); }

  // Distance between neighbouring particles at rest; a particle's radius is half of it.
  float spacing() const { return restSpacing; }
  void SetSpacing(float s);
  float particleRadius() const { return restSpacing * 0.5f; }
  // Density iterations per step: more is stiffer and costs more.
  int iterations = 3;
  LiquidMaterial& material(int m) { return materials[m]; }

  // Takes a particle from the pool; none when the round already holds MaxParticles. `body`
  // names the body of liquid it is drawn with (any number its owner picks).
  ParticleId Spawn(int materialIndex, Vec2 position, Vec2 velocity = {}, int layer = DefaultLayer, int body = 0);
  void Despawn(ParticleId id);
  // Puts every particle back in the pool (a retry, a new level).
  void Clear();
  bool IsAlive(ParticleId id) const;
  int liveCount() const { return live; }
  // Slots the pool has ever made; reused before new ones are made.
  int poolSize() const { return static_cast<int>(meta.size()); }
  Vec2 position(ParticleId id) const;
  Vec2 velocity(ParticleId id) const;
  void SetVelocity(ParticleId id, Vec2 v);
  int materialOf(ParticleId id) const;
  bool IsVisible(ParticleId id) const;
  ParticleHandle Handle(ParticleId id);

  // Positions of the particles to draw (alive, not hidden) of one material, in slot order.
  void CollectVisible(int materialIndex, std::vector<Vec2>& out) const;
  // The same for the particles spawned for one body: what its surface is drawn from.
  void CollectBody(int body, std::vector<Vec2>& out) const;
  // Every slot's state, dead ones included, for exact comparisons.
  const std::vector<Vec2>& slotPositions() const { return positions; }
  const std::vector<Vec2>& slotVelocities() const { return velocities; }

  // What the last step began; also handed to the listeners right after the step.
  const std::vector<LiquidContact>& contacts() const { return contactList; }
  const std::vector<LiquidMeeting>& meetings() const { return meetingList; }
  // Right after the particles moved, before the contacts go out: for what follows them.
  std::function<void()> onStepped;
  std::function<void(const LiquidContact&)> onContact;
  std::function<void(const LiquidMeeting&)> onMeeting;

 private:
  friend class ParticleHandle;
  static constexpr int MaxTouches = 4;
  struct Meta {
    uint32_t generation = 0;
    uint8_t materialIndex = 0;
    bool isAlive = false;
    bool isHeld = false;
    bool isHidden = false;
    bool wasMeeting = false;
    int layer = DefaultLayer;
    uint8_t touchCount = 0;
    std::array<Collider2D*, MaxTouches> touching{};
    const Collider2D* heldBy = nullptr;
    // The holder that let the particle go, until the particle has left its collider.
    const Collider2D* releasedBy = nullptr;
  };
  struct Candidate {
    b2Fixture* fixture;
    Collider2D* collider;
  };

  int SlotOf(ParticleId id) const;
  bool IsSimulated(const Meta& m) const { return m.isAlive && !m.isHeld && !m.isHidden; }
  void ForgetTouches(Meta& m);
  // Held particles: the operations of ParticleHandle.
  bool Take(ParticleId id, const Collider2D* holder);
  void Move(ParticleId id, Vec2 to);
  void Hide(ParticleId id);
  void Release(ParticleId id, Vec2 withVelocity);
  bool IsHeld(ParticleId id) const;

  void Predict(float dt, Vec2 gravity);
  void SolveDensity();
  void GatherFixtures(b2World& box2d);
  void Collide(float dt);
  void CollideOne(int k, float dt, const Candidate* begin, const Candidate* end, std::vector<Collider2D*>& touched,
                  std::vector<LiquidContact>& began);
  void Finish(float dt);

  float restSpacing = 0;
  float kernelRadius = 0;
  float restDensity = 1;
  float relaxation = 0;
  std::array<LiquidMaterial, 2> materials;

  std::vector<Meta> meta;
  std::vector<Vec2> positions;
  std::vector<Vec2> velocities;
  std::vector<uint32_t> freeSlots;
  int live = 0;

  // Scratch of one step, by slot unless named otherwise.
  std::vector<int> members;  // the slots simulated, ascending
  std::vector<Vec2> predicted;
  std::vector<float> densities;
  std::vector<Vec2> gradientSums;
  std::vector<float> gradientSquares;
  std::vector<float> lambdas;
  std::vector<Vec2> corrections;
  std::vector<Vec2> gradients;  // by neighbour pair
  std::vector<Vec2> blends;
  std::vector<Vec2> pulls;
  // The part of a particle's move out of a fixture that only undid an overlap the step began
  // with (a piece spawned or dropped onto it): it moves the particle but is no speed.
  std::vector<Vec2> unmoved;
  std::vector<int> meetsWith;
  std::vector<uint8_t> materialOfSlot;  // the hot loops' copy, away from the rest of Meta
  // By slot: the body a particle is drawn with, or NotDrawn when dead or hidden, so that a
  // surface gathers its particles from one packed array instead of walking Meta.
  static constexpr int NotDrawn = -1;
  std::vector<int> drawnBody;
  std::vector<int> bodyOfSlot;
  NeighbourGrid grid;
  int tilesX = 0, tilesY = 0;
  std::vector<int> tileStart;
  std::vector<Candidate> candidates;
  std::vector<LiquidContact> contactList;
  std::vector<LiquidMeeting> meetingList;
  std::vector<b2AABB> tileBoxes;
  std::vector<uint8_t> tileUsed;
  std::vector<b2Fixture*> tileFixtures;
  std::vector<Collider2D*> touchedNow;
  PhysicsWorld* physics = nullptr;  // this step's: its broad-phase and layer matrix
};

}  // namespace qm
