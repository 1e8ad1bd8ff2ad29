#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "game/actors/Creature.h"

namespace quill {

class Princess;

// The treasure thief: it looks about for chests and coins as the hero does and runs to them.
// A chest it reaches first is lost to the player, and sixteen coins it eats lose the level; a
// trapped chest blows it up. It dies by the hazards that kill the goblins, and its body stays.
class GoldGoblin : public Creature {
 public:
  using Character::Kill;

  // Authored.
  std::vector<Clip> dieSFXs;  // for the death "die"
  Clip poisonSFX;             // every other death
  Clip fakeChestSFX;
  std::vector<Clip> winSFXs;
  uint32_t mask = qm::Physics2D::AllLayers;
  qm::Vec2 headPos{0, 0.1f};

  int totalCoin = 0;
  float timer = 1;
  float angle = 1.5707964f;
  float deltaAngle = 0;
  bool canFoundGold = false;
  bool foundGold = false;
  qm::ObjectRef<qm::GameObject> goldTransform;
  qm::Vec2 vel{};
  float jumpTimer = 1;
  qm::Vec3 lastPos{};
  bool isActive = true;
  float posTimer = 0.1f;

  static constexpr int EatenCoins = 15;  // more than this lose the level
  static constexpr int GoalCoins = 25;   // set once it has reached a chest

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  void React(const Contact& c, const qm::Collision2D* collision);

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Die2() { Die("die"); }
  void Burn() override;
  void Stop(const std::string& animName, bool loop);
  void OpenChest();
  bool IsStuck() const;
  std::vector<std::string> AnimationNames() const override;

 private:
  void LookAround();
  bool Sight(int side, float s, float c);
  void ReachChest(const Contact& c, bool isBomb);
  void EatCoin(qm::GameObject* coin);
  bool CrushedByChest(const Contact& c) const;
  void FaceChest(qm::GameObject* chest);
  qm::Routine DoTrappedChest(qm::ObjectRef<qm::GameObject> chest);
};

}  // namespace quill
