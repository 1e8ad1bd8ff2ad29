#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics2D.h"
#include "game/actors/Character.h"

namespace qm {
// Only named here, as in the hero's header: the skeleton's header stays out of the actors'.
class SkeletonAnimation;
}

namespace quill {

// The princess the hero comes to save, and what the hero (and the goblins) see of a treasure
// chest or a cage: whether it is already open and how to free it. She stands still and dies by
// the hazards that kill the hero, which loses the level; a carnivorous plant in her sight
// draws her to it. Chests and cages bring their own start, contacts, frame and rescue.
class Princess : public Character {
 public:
  // Authored.
  qm::ObjectRef<qm::SkeletonAnimation> anim;
  Clip hurtSFX;   // her cry, or the chest breaking
  Clip joySFX;    // freed, or the chest opening
  Clip hipnoSFX;  // a plant catches her eye

  bool isOpened = false;  // a chest or cage someone has already opened

  float timer = 1;  // she looks about once it runs out
  float angle = 1.5707964f;
  uint32_t mask = qm::Physics2D::AllLayers;
  bool foundGold = false;  // walking to a plant
  qm::ObjectRef<qm::GameObject> goldTransform;
  qm::Vec2 vel{};
  float deltaAngle = 0;
  qm::Vec2 headPos{0, 0.4f};

  static constexpr float ChestImpulse = 3;  // a chest landing this hard on her kills her
  static constexpr float RockImpulse = 4, RockAbove = 0.3f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& ani) override;
  void Die2() { Die("die(red)"); }
  void Burn() override;
  // Frees her (opens the chest or cage), unless she is dead.
  void Rescue();
  // Her reaction to something touching her at `point0` with that point's `impulse`.
  void React(qm::GameObject* other, float impulse, qm::Vec2 point0, const qm::Collision2D* collision);

  // The animations her rules play; the level checker holds her skeleton to them.
  static std::vector<std::string> AnimationNames();

 protected:
  virtual qm::Routine DoRescue();

 private:
  void SetAnim(const std::string& name, bool loop);
  void QueueAnim(const std::string& name, bool loop);
  void Crushed();
  bool Sight(int side, float s, float c);
};

}  // namespace quill
