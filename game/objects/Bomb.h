#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Collision2D;
}

namespace quill {

// A heavy bomb lying in a level (tagged "Bomb"). It goes off when something hits it hard,
// when it touches a creature or a chest's collection zone, when lava reaches it or a blade
// cuts it. The blast kills creatures in reach, smashes breakable walls, takes coins and
// nuggets away and throws loose bodies aside.
class Bomb : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  std::vector<Clip> clips;          // explosions, one at random
  std::vector<Clip> crashWallSFXs;  // walls breaking
  Clip impactSFX;                   // a knock
  float distance = 1;               // reach of the blast rays
  float force = 10;                 // impulse given to loose bodies
  float durable = 4.5f;             // contact speed that sets it off
  bool canPlaySFX = true;           // the knock may sound

  static constexpr float KnockSpeed = 2;
  static constexpr float RayStep = 0.17453294f;  // ten degrees

  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

  // Sets the bomb off: nothing else can touch it off again, and the blast comes a frame later.
  void Explode();
  // The blast itself.
  virtual void DelayExplode();
  void ResetSFX() { canPlaySFX = true; }
  bool IsSetOff() const { return isSetOff; }

 protected:
  static void PlayRandom(const std::vector<Clip>& set, float volume);

 private:
  void Knock();
  bool isSetOff = false;
};

}  // namespace quill
