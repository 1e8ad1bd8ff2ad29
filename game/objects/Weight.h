#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Rigidbody2D;
}

namespace quill {

// A heavy iron weight (tag "Weight"). It thuds when it lands; whoever it lands on decides
// whether it was crushed.
class Weight : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  qm::Rigidbody2D* rb = nullptr;
  std::vector<Clip> rockSFXS;  // landing
  float change = 1;            // chance that a landing is heard
  bool canPlaySFX = true;

  static constexpr float LandingSpeed = 0.5f;
  static constexpr float LandingPause = 0.6f;

  void Awake() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void ResetSFX() { canPlaySFX = true; }
};

}  // namespace quill
