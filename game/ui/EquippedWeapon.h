#pragma once
#include "engine/core/Component.h"

namespace qm {
class Skeleton;
}

namespace quill {

// Draws the weapon the player equipped in the shop in the hand of a hero skeleton (the one
// in a level, or one on a screen): after the skeleton is posed, the sword its animation shows
// is swapped for the equipped weapon's drawing. Weapon 0 is the level's own sword.
class EquippedWeapon : public qm::Component {
 public:
  int weaponId = -1;  // -1 follows the saved choice; the shop's preview sets one to try on

  void LateUpdate() override;
  // The weapon shown: `weaponId`, or the saved one.
  int Shown() const;
  // Swaps the sword attachments of `skel` for weapon `id` (nothing for weapon 0).
  static void Apply(qm::Skeleton& skel, int id);
};

}  // namespace quill
