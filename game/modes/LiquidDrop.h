#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/liquid/ParticleId.h"

namespace qm {
class LiquidWorld;
class SpriteRenderer;
struct LiquidContact;
struct LiquidMeeting;
}

namespace quill {

class LiquidSpawner;

// One drop of a body of water or lava. The drop object is tagged "Metaball_liquid" and moved
// by a particle of the liquid solver while it is out; its circle collider and 2D rigid body
// stay switched off, as what the drop is to the pieces it touches. The drop itself holds the
// game's rules about what a drop does when it touches something. Characters read `isMagma`
// to decide whether a drop burns them.
//
// The solver's reports after each step reach the drop through OnLiquidContact, and the piece
// touched hears the drop's collision or trigger enter as it would from a body.
class LiquidDrop : public qm::Component {
 public:
  static inline const std::string Tag = "Metaball_liquid";

  // The emitter that owns the drop (set when the emitter sets its drops up).
  qm::ObjectRef<LiquidSpawner> SpawnerParent;
  // Copied from the emitter each time the drop is emitted.
  bool isMagma = false;
  // Turning or turned to rock; cleared whenever the drop is (re)activated.
  bool isRock = false;
  // Glow shown on lava drops only.
  qm::ObjectRef<qm::SpriteRenderer> lightSR;
  // Optional bubble effect of a water drop and spark effect of a lava drop.
  qm::ObjectRef<qm::GameObject> waterPsprefab;
  qm::ObjectRef<qm::GameObject> waterObj;
  qm::ObjectRef<qm::GameObject> magmaPsPrefab;
  qm::ObjectRef<qm::GameObject> magmaPS;

  // Shared by every drop: water-on-ground hits, lava-on-ground hits, coins burnt by lava.
  static inline int WATER_COUNT = 0;
  static inline int LAVA_COUNT = 0;
  static inline int COIN_COUNT = 0;

  // Turns the drop to rock after `delay` seconds of game time.
  void BecomeRock(float delay);
  // Takes the drop away and, more often than not, leaves a rock piece where it was.
  void DoRock();
  // The game's reaction to touching `other` (water meeting lava, rock spreading, lava
  // burning, splashes).
  void OnLiquidContact(qm::GameObject* other);

  // The solver particle that moves the drop while it is out.
  qm::ParticleId particle;
  // Puts the drop in play as `id`, which it follows until it is put away.
  void Follow(qm::ParticleId id);
  // Hands the solver's reports to the drops (once per world; later calls change nothing).
  static void Connect(qm::LiquidWorld& world);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

 private:
  // Effects hidden under the low-quality setting; the glow only on lava.
  void ApplyLooks();
  static LiquidDrop* AtSlot(qm::ParticleId id);
  static void FollowParticles();
  static void Deliver(const qm::LiquidContact& contact);
  static void Deliver(const qm::LiquidMeeting& meeting);
  // Drops in play by particle slot.
  static inline std::vector<LiquidDrop*> BySlot;
  void Splash(int& counter, int every, float volume);

  qm::Color glowColor{1, 1, 1, 1};
  bool isStarted = false;
  uint64_t settingsListener = 0;
};

}  // namespace quill
