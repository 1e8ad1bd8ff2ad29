#pragma once
#include <string>
#include <vector>

#include "game/actors/Hunter.h"

namespace quill {

// Medusa walks her beat and looks straight ahead and behind, level with her eyes. Whatever
// creature first stands in that line, dead or alive, she turns to stone; she looks again a
// second later, so a line that stays filled is petrified piece by piece. A wall in between
// shields it.
class Medusa : public Hunter {
 public:
  using Character::Kill;

  static constexpr float GazeLands = 0.38f;  // from the start of her gaze to the stone
  static constexpr float GazeEvery = 1;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& animName) override;
  void Burn() override;
  std::vector<std::string> AnimationNames() const override;

 private:
  bool Gaze(int k);
  qm::Routine DoPetrify(qm::ObjectRef<Character> victim);
};

}  // namespace quill
