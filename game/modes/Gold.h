#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

// A gold coin (tag "Coin"): picked up by the hero, stolen by goblins, burnt by lava and cut by
// blades. A destroyed coin counts against the level: the fourth one loses it.
class Gold : public qm::Component {
 public:
  // Looks; one is picked at random when the coin first appears.
  std::vector<qm::AssetRef<qm::Sprite>> sprites;
  bool canPlaySound = false;
  bool isCollected = false;
  bool isFull = false;

  // Takes the coin out of the level and tells the level it lost a coin.
  void Destroy();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  // Past this many coins in a chest, a newcomer vanishes at its next coin contact: the pile
  // stays small.
  static constexpr int PileLimit = 86;
};

}  // namespace quill
