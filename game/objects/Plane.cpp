/*
 * Reacts once to the chest: plays the opening animation and sound, then has the tower clear its
 * blocks.
 */
#include "game/objects/Plane.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/fx/Animator.h"
#include "game/fx/SoundManager.h"
#include "game/modes/TowerMode.h"

namespace quill {
QM_FIELDS(Plane, ani, openSFX)
// Only the chest's arrival matters.
QM_COLLISION_HOOKS(Plane)

void Plane::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isActive || !other) return;
  if (!other->gameObject->CompareTag("Chest")) return;
  // Set on the first chest contact, so later triggers are ignored.
  isActive = true;
  if (ani) ani->SetTrigger("Active");
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(openSFX, 1);
  // On a map that is not a tower the cast gives null and no blocks are touched.
  if (auto* tower = dynamic_cast<TowerMode*>(LevelContext::SelectedMap())) tower->DestroyAllBlock();
}

}  // namespace quill
