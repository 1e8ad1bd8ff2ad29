#pragma once
#include <string>
#include <vector>

#include "game/actors/Hunter.h"

namespace quill {

// The melee goblin: walks its beat, sweeps the floor ahead with its eyes, runs at the first
// living hero, princess, spider or plant it sees and clubs it down. It pockets every coin it
// touches, and sixteen of them lose the level. Any hard knock, a blade, lava, gas or frost
// kills it, and its death asks the level map whether the round is won.
class Goblin : public Hunter {
 public:
  using Character::Kill;

  std::vector<Clip> winSFXs;  // one at random when it has stolen the coins
  int totalCoin = 0;
  qm::ObjectRef<Character> killCharacter;  // the last victim struck
  int side = 0, lastSide = 0;

  static constexpr int StolenCoins = 15;  // more than this lose the level

  Goblin() {
    angle = 1.0471976f;
    offset = {0.4f, 0};
  }

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  void React(const Contact& c);

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Burn() override;
  std::vector<std::string> AnimationNames() const override;

 private:
  void Chase();
  void Strike(Character* victim);
  void LookAround();
  bool Sight(int k, float s, float c);
  void Face(float velX);
  void TakeCoin(qm::GameObject* coin);
};

}  // namespace quill
