/*
 * Swaps the sword in a skeleton's slots for the equipped weapon, late in every frame so that it
 * follows the pose. Shown chooses the id and Apply rewrites the slots.
 */
#include "game/ui/EquippedWeapon.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/reflect/Reflect.h"
#include "game/objects/ItemList.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/UISkeleton.h"

namespace quill {
QM_FIELDS(EquippedWeapon, weaponId)

int EquippedWeapon::Shown() const { return weaponId >= 0 ? weaponId : PrefInfo::GetCurrentSkin(1); }

void EquippedWeapon::Apply(qm::Skeleton& skel, int id) {
  if (id <= 0) return;
  const std::string weapon = ItemList::WeaponPrefix + std::to_string(id);
  // Only slots showing one of the two sword names change, so an empty hand stays empty.
  for (qm::Skeleton::Slot& slot : skel.slots)
    if (slot.attachment == "sword" || slot.attachment == "sword2") slot.attachment = weapon;
}

void EquippedWeapon::LateUpdate() {
  // A world skeleton is preferred; the screen one is looked for only without it.
  qm::Skeleton* skel = nullptr;
  if (auto* world = GetComponent<qm::SkeletonAnimation>())
    skel = world->skeleton();
  else if (auto* screen = GetComponent<UISkeleton>())
    skel = screen->skeleton();
  if (skel) Apply(*skel, Shown());
}

}  // namespace quill
