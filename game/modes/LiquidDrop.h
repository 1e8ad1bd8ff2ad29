#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {
class SpriteRenderer;
}

namespace quill {

class LiquidSpawner;

// One drop of a body of water or lava. The drop object carries a circle collider and a 2D
// rigid body and is tagged "Metaball_liquid"; the drop itself only holds the game's rules
// about what a drop does when it touches something. Characters read `isMagma` to decide
// whether a drop burns them.
//
// The physics that moves drops reports contacts through OnLiquidContact, so a different
// drop solver only has to call that with the touched object.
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

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

 private:
  // Effects hidden under the low-quality setting; the glow only on lava.
  void ApplyLooks();
  void Splash(int& counter, int every, float volume);

  qm::Color glowColor{1, 1, 1, 1};
  bool isStarted = false;
  uint64_t settingsListener = 0;
};

}  // namespace quill
