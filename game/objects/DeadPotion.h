#pragma once
#include "game/objects/Bomb.h"

namespace quill {

// A bottle of poison. It breaks as a bomb would, but instead of a blast it lets out a deadly
// splash: every creature that is the first thing in its way, all round the bottle, dies at once.
// A wall shields what stands behind it.
class DeadPotion : public Bomb {
 public:
  Clip potionSFX;

  static constexpr int Rays = 36;  // ten degrees apart, the first straight up
  static constexpr int BurstEffect = 14;

  void DelayExplode() override;
};

}  // namespace quill
