#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Collision2D;
class ParticleSystem;
}

namespace quill {

// The sword lying in a level (tagged "Sword"); the hero picks it up by touching it. Fire or
// lava burns it, and a burnt sword loses the level: the hero has nothing left to fight with.
class Sword : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  qm::ObjectRef<qm::ParticleSystem> firePS;  // the first particle effect among its children
  bool isDead = false;                       // burnt
  std::vector<Clip> dropSFXs;                // clatter on stone or a pin
  bool canPlaySFX = true;

  static constexpr int BurnEffect = 0;
  static constexpr int DeadLayer = 20;
  static constexpr float ClatterImpulse = 3;

  void Start() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

  // Burnt by dragon fire or lava, once: the level is lost.
  void Burn();
  void ResetSFX() { canPlaySFX = true; }
};

}  // namespace quill
