#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/reflect/Assets.h"

namespace qm {
class MetaballRenderer;
}

namespace quill {

class LiquidDrop;
class Spawner;

// One body of water or lava. It borrows `DropCount` drops from the water or lava pool, emits
// them from where it stands and draws them as one smooth surface. Each drop out is a particle
// of the liquid solver (engine/liquid); everything the game's rules need goes through this
// emitter and LiquidDrop.
class LiquidSpawner : public qm::Component {
 public:
  // The first emitter that woke up.
  static inline LiquidSpawner* instance = nullptr;
  // The solver's particles: a round asking for more gets fewer drops per body, with a warning.
  static constexpr int MaxAwakeDrops = 2000;
  // A drop without an authored cap still never flies faster than this (units a second).
  static constexpr float NoSpeedCap = 40;
  // Smaller drops tunnel through thin walls at the fixed step.
  static constexpr float MinDropRadius = 0.1f;
  // The pool kind that emits nothing: the fifth body of a kind in one round.
  static constexpr int NoDropsId = 4;

  // Which body of its kind this is in the round; picks the pool kind of its drops.
  int id = 0;
  bool isMagma = false;
  // The whole body has turned to rock (never cleared).
  bool isRock = false;
  // Drops turn to rock one by one where they touch, instead of the whole body at once.
  bool separatedRock = false;

  // Emission (authored).
  int DropCount = 100;
  // Scale of a drop object; the drop's collider radius scales with it.
  float dropSize = 1;
  // Velocity each drop leaves the emitter with.
  qm::Vec2 initSpeed{0, 0};
  // Seconds before the first drop, and between two drops (0: the whole body at once).
  float startDelay = 0;
  float delayBetweenDrops = 0;
  // Once every drop is out, emit again from the first (a running tap).
  bool isLoop = false;
  // Drops that come out together are laid out in a grid over this area, centred on the
  // emitter, so they do not start inside each other.
  qm::Vec2 emitSize{1, 1};

  // Looks.
  qm::Color fillColor{0.20f, 0.55f, 0.95f, 1};
  qm::Color outlineColor{0.75f, 0.92f, 1.0f, 1};
  qm::ObjectRef<qm::MetaballRenderer> surface;

  // Physics of every drop.
  qm::AssetRef<qm::PhysicsMaterial2D> physicsMaterial;
  float dropMass = 0.05f;
  float drag = 0;
  float gravityScale = 1;
  // 0: unlimited.
  float maxSpeed = 0;

  // The drops and their LiquidDrop parts, both of length DropCount once set up.
  std::vector<qm::ObjectRef<qm::GameObject>> dropObjects;
  std::vector<qm::ObjectRef<LiquidDrop>> drops;
  int totalDrops = 0;
  // The solver knows this body's particles by it, and its surface is gathered by it.
  const int bodyKey = ++BodiesMade;

  // Turns the whole body to rock, each drop after its own short delay.
  void MakeRock();
  // Gives the emitter its place among the round's bodies; a new place borrows other drops.
  void SetId(int newId);
  int emittedCount() const { return emitted; }
  // Drops of this body now in play.
  int ActiveDropCount() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 protected:
  // The lava appearance sound and the first-emitter registration.
  virtual void WakeUp();

 private:
  void SetUpDrops();
  void ApplyMaterial() const;
  void ReleaseDrops();
  void EmitNext();
  Spawner* Pool() const;
  int Budget() const;

  static inline std::vector<LiquidSpawner*> Live;
  static inline int BodiesMade = 0;
  float dropRadius = MinDropRadius;
  int emitted = 0;
  float emitTimer = 0;
  bool isSetUp = false;
  std::vector<qm::Vec2> positions;
};

}  // namespace quill
