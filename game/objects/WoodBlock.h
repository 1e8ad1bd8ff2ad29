#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace qm

namespace quill {

// A wooden block the player taps away in the block and tower modes. It wakes a second after it
// appears (a tap before that is ignored), burns away when lava reaches it and, in a tower,
// sleeps as a kinematic body while it lies far below the camera so a tall tower costs nothing
// to simulate until the camera comes down to it.
class WoodBlock : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  qm::Rigidbody2D* rb = nullptr;
  qm::Transform* cam = nullptr;
  qm::SpriteRenderer* sr = nullptr;
  std::vector<Clip> popSFXs;  // removed
  bool isActive = false;
  std::vector<Clip> clips;  // landing
  float change = 1;         // chance that a landing is heard
  bool canPlaySFX = true;

  static constexpr float WakeTime = 1;
  static constexpr float FreezeBelow = 3;  // units under the camera
  static constexpr float LandingSpeed = 0.5f;
  static constexpr float LandingPause = 0.6f;
  static constexpr int PopEffect = 8;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnPointerDown(const qm::PointerEventData& e) override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  // Takes the block out once; later calls do nothing.
  void Destroy();
  void ResetSFX() { canPlaySFX = true; }

 private:
  qm::Routine DoWake();
  void Burn(qm::GameObject* other);
};

}  // namespace quill
