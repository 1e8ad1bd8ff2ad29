#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace qm {
class SpriteRenderer;
}

namespace quill {

// A wooden plank that catches fire from anything on the burning layer, smoulders a moment and
// fades away, dropping whatever it held.
class WoodPlank : public qm::Component {
 public:
  bool isDead = false;
  qm::SpriteRenderer* sr = nullptr;

  static constexpr int BurningLayer = 18;
  static constexpr float Smoulder = 0.3f;   // seconds before it fades
  static constexpr float FadeStep = 0.05f;  // alpha lost each frame

  void Awake() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

 private:
  void Ignite(const qm::GameObject* other);
  qm::Routine DoBurn();
};

}  // namespace quill
