#pragma once
#include <string>
#include <vector>

#include "game/actors/Creature.h"

namespace quill {

// The carnivorous plant: it never moves, but heroes, princesses, goblins and spiders that see
// it are drawn to it, and it eats whatever creature touches it, one bite each, however many
// come at once. It dies like any creature, and a hypnotised walker lets go when it does.
class Plant : public Creature {
 public:
  using Character::Kill;

  std::vector<Clip> goblinDieSFXs;
  Clip goblinSlashSFX;  // the bite

  void Start() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Burn() override;
  std::vector<std::string> AnimationNames() const override;

 private:
  void Eat(qm::GameObject* victim);
};

}  // namespace quill
