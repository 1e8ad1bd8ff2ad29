#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Assets.h"
#include "game/flow/Notification.h"

namespace qm {
class Collision2D;
}

namespace quill {

class Hero;

// Something the hero picks up in a round: a carried item (key, torch, banana, jewel, scissors,
// chicken, shield) that changes how the hero celebrates, or food (tagged "Food") that wins the
// round when eaten. A key stays collected for its level, mode and round in the save. Lava
// destroying an item loses the round.
class ItemObject : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  Clip clip;  // played when collected
  bool isKey = false, isTorch = false, isBanana = false, isJewel = false, isScissor = false, isChicken = false,
       isShield = false;
  qm::ObjectRef<qm::Rigidbody2D> rb;
  Clip destroySFX;
  bool isFood = false;       // the object is tagged "Food"
  bool isCollected = false;  // a food key collected in an earlier attempt
  bool mustCollect = false;  // only the hero's touch collects it, not the round's win
  bool canPlaySFX = true;    // gate of the landing sound

  static constexpr int CollectEffect = 12;
  static constexpr int DestroyEffect = 15;
  static constexpr float LandingImpulsePerMass = 3;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;

  // Taken: hidden, a key recorded and counted, the carried flags handed to the controller.
  void OnCollect();
  // Burnt or crushed: hidden, and the round is lost.
  void Destroy();
  void ResetSFX() { canPlaySFX = true; }

 private:
  Hero* LevelHero() const;
  void Listen();

  bool isStarted = false;
  Notification<>::Id finishListener = 0;
  bool isListening = false;
};

}  // namespace quill
