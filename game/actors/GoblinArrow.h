#pragma once
#include <string>
#include <vector>

#include "game/actors/Hunter.h"

namespace quill {

// The goblin archer: walks its beat and looks only straight ahead and behind. A hero,
// princess or spider in that line, dead or alive, gets an arrow, and another each second for
// as long as it stays there. It dies by the hazards that kill the melee goblin.
class GoblinArrow : public Hunter {
 public:
  using Character::Kill;

  static constexpr float ShotAfter = 0.38f;  // from the draw to the loose
  static constexpr float ReloadAfter = 1;
  static constexpr int ArrowKind = 3;        // of the rock pool
  static constexpr float ArrowImpulse = 10;
  static constexpr qm::Vec2 Nock{0.3f, 0.17f};  // where the arrow leaves, ahead of the feet

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Burn() override;
  std::vector<std::string> AnimationNames() const override;

 private:
  bool Sight(int k);
  qm::Routine DoShoot();
};

}  // namespace quill
