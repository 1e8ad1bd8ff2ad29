#include "game/objects/BearTrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(BearTrap, clip)
// Only enters matter: a creature standing in the trap wants no stay events.
QM_COLLISION_HOOKS(BearTrap)

void BearTrap::Start() {
  if (transform->childCount() > 2) {
    t1 = transform->GetChild(1);
    t2 = transform->GetChild(2);
  }
}

void BearTrap::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isActivated || !other) return;
  Character* c = other->gameObject->GetComponentInParent<Character>();
  if (!c || c->isDead) return;
  isActivated = true;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, 1);
  StartCoroutine(DoSnap(c));
}

qm::Routine BearTrap::DoSnap(qm::ObjectRef<Character> victim) {
  while (t1 && t2 && t1->localRotation < JawShut) {
    t1->localRotation += JawStep;
    t2->localRotation -= JawStep;
    co_await qm::NextFrame();
  }
  if (!victim || victim->isDead) co_return;
  // Caught, the creature dies where it stands, without the delay of other deaths.
  victim->dieTimer = 0;
  const qm::Rigidbody2D* body = victim->GetRB();
  victim->Kill(body ? qm::Vec3(body->position()) : victim->transform->position());
}

}  // namespace quill
