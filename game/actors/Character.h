#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Collision2D;
// Only named here: the particle header cannot share a file with the skeleton's (both declare
// a qm::Curve), and the hero needs the skeleton.
class ParticleSystem;
class SpriteRenderer;
}

namespace quill {

enum class SFX;

// The base of every creature (and of chests and cages): the one vocabulary through which
// hazards and enemies act on them without knowing their kind.
class Character : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  qm::ObjectRef<qm::Rigidbody2D> rb;         // found on the object when the creature starts
  bool isDead = false;                       // a creature dies at most once
  qm::ObjectRef<qm::ParticleSystem> firePS;  // the flames of SetFire; may be empty
  float dieTimer = 0.6f;                     // from Kill(pos) to the death, where a creature uses it
  bool canPlaySFX = true;                    // gate of the landing thud

  // Something at world position `pos` kills this creature.
  virtual void Kill(qm::Vec3 pos) = 0;
  // Another creature attacks this one in melee.
  virtual void Kill(Character* other);
  // Dies now with the named animation.
  virtual void Die(const std::string& anim) = 0;
  // The landing thud; `collision` null means "not from a contact".
  virtual void CheckGround(const qm::Collision2D* collision);
  virtual void Burn() = 0;
  // A carnivorous plant lures this creature.
  virtual void Follow(Character* plant);

  qm::Rigidbody2D* GetRB() const { return rb.get(); }
  // Called by name by dying enemies: gone in a puff of smoke.
  void Disappear();
  void SetFire();
  void ResetSFX() { canPlaySFX = true; }

 protected:
  // The sound service and the effect pool, when the scene has them.
  static void PlaySFX(SFX sfx, float volume);
  static void PlayClip(const Clip& clip, float volume);
  // One clip of the set, at random; nothing for an empty set.
  static void PlayRandom(const std::vector<Clip>& clips, float volume);
  // Mirrored (negative x scale) or not, keeping the authored size. Creature art faces left.
  static void SetFacing(qm::Transform* t, bool mirrored);
  static void ShowEffect(int kind, qm::Vec3 position);
  // An effect that takes the picture of `sr` (shards of a broken wall).
  static void ShowEffectOn(int kind, qm::SpriteRenderer* sr);
  // The body's position, or the object's when it has no body.
  qm::Vec3 BodyPosition() const;
};

}  // namespace quill
