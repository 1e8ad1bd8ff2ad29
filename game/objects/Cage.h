#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/Princess.h"

namespace qm {
class SpriteRenderer;
class Transform;
}

namespace quill {

// A captive behind bars, freed as a princess is once the hero brings the key: the lock
// clicks, its door folds away and the captive cheers. Bars cannot be burnt or broken, so the
// cage ignores every hazard a princess dies of.
class Cage : public Princess {
 public:
  std::string idle;
  std::string open = "win";
  std::string openLight = "win_loop";
  qm::ObjectRef<qm::SpriteRenderer> sr;
  qm::ObjectRef<qm::Transform> doorTransform;
  Clip cageSFX;
  Clip keySFX;

  static constexpr float FoldStep = 0.2f;  // of the door's width, each frame

  void Start() override {}
  void Update() override {}
  void OnCollisionEnter2D(const qm::Collision2D&) override {}
  void OnTriggerEnter2D(qm::Collider2D*) override {}
  void Kill(qm::Vec3) override {}
  void Die(const std::string&) override {}
  void Burn() override {}

 protected:
  qm::Routine DoRescue() override;
};

}  // namespace quill
