#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class SpriteRenderer;
}

namespace quill {

// A wooden door that fire burns away: anything burning (layer 18) that touches it sets it
// alight, and it chars, fades and is gone.
class BurningDoor : public qm::Component {
 public:
  bool isDead = false;
  qm::ObjectRef<qm::SpriteRenderer> sr;  // its first picture, taken at start

  static constexpr int FireLayer = 18;
  static constexpr float CatchDelay = 0.3f;
  static constexpr float FadeStep = 0.05f;  // alpha per frame

  void Start() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

 private:
  void Touch(qm::GameObject* other);
  qm::Routine DoBurn();
};

}  // namespace quill
