#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/Princess.h"

namespace qm {
class Collider2D;
}

namespace quill {

// The treasure a round is played for. The hero opens it as it frees a princess: the chest
// rights itself if it landed askew, waits a moment, then throws its lid open and glows. Lava
// burns it and a lava pool swallows it; losing the chest loses the level, unless it is a
// trapped chest, whose loss is the round's own business.
class TreasureChest : public Princess {
 public:
  std::string idle = "chest/idle";
  std::string open = "chest/open";
  std::string openLight = "chest/open_light";
  qm::ObjectRef<qm::SpriteRenderer> sr;  // the chest's picture, which the breaking effects take
  bool isBomb = false;                   // a trapped chest

  static constexpr float UprightFrom = 10;  // degrees of tilt that make it right itself
  static constexpr float UprightTo = 5;     // close enough to upright

  void Start() override;
  // A chest stays where it lands: it never looks about for a plant as a princess does.
  void Update() override {}
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  void Kill(qm::Vec3 pos) override;
  void Die(const std::string& anim) override;
  void Die2() { Die("die(red)"); }
  void Burn() override;
  // Gone at once (swallowed by a lava pool), once.
  void DestroyChest();

  // How far the chest leans, in degrees from -180 to 180 (counter-clockwise positive).
  float Tilt() const;

 protected:
  qm::Routine DoRescue() override;

 private:
  void SetTilt(float degrees);
  qm::Routine DoUpright();
  void LoseLevel() const;
};

}  // namespace quill
