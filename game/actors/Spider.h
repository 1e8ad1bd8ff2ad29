#pragma once
#include <string>
#include <vector>

#include "game/actors/Hunter.h"

namespace quill {

// The spider walks its beat sweeping the floor with its eyes, runs at the first living hero,
// princess or plant it sees and bites once; after its bite it stays where it is. A plant
// hypnotises it instead, until the plant dies. Gas does not harm it.
class Spider : public Hunter {
 public:
  using Character::Kill;

  bool instantKill = false;  // the next Kill is at once, without the usual delay
  qm::ObjectRef<Character> plant;
  bool isHipnotized = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Die2() { Die("die"); }
  void Burn() override;
  std::vector<std::string> AnimationNames() const override;

 private:
  void Chase();
  void Bite(Character* victim);
  bool Sight(int k, float s, float c);
};

}  // namespace quill
