#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

// A raw gold nugget (tag "RawGold"): dull until a coin touches it, which turns it into a coin
// of its own. A blade cuts it; either way it never reaches the chest as a nugget.
class RawGold : public qm::Component {
 public:
  std::vector<qm::AssetRef<qm::AudioClip>> rockSFXS;
  float change = 1;
  std::vector<qm::AssetRef<qm::Sprite>> sprite;
  qm::AssetRef<qm::AudioClip> dingSFX;
  bool isCollected = false;
  bool isCoin = false;
  bool canPlaySFX = true;

  static constexpr float LandingGap = 0.6f;
  static constexpr float LandingSpeed = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

 private:
  void TurnIntoCoin();
  void PlayLanding(const qm::Collision2D& collision);
  void ResetSFX() { canPlaySFX = true; }
};

}  // namespace quill
