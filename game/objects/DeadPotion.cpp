/*
 * Breaks the bottle: it vanishes, shows its burst and sounds, then casts rays in a full circle and
 * kills the characters they meet first.
 */
#include "game/objects/DeadPotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(DeadPotion, Bomb, potionSFX)

void DeadPotion::DelayExplode() {
  const qm::Vec3 o = transform->position();
  gameObject->SetActive(false);
  if (EffectManager::Instance)
    if (EffectAbstract* fx = EffectManager::Instance->Get(BurstEffect)) fx->Active(o);
  PlayRandom(clips, 0.5f);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(potionSFX, 1);
  for (int i = 0; i < Rays; ++i) {
    // Sine goes to x and cosine to y, so i = 0 points up and i = 9, at 90 degrees, points right.
    const float a = static_cast<float>(i) * 10 * qm::Mathf::Deg2Rad;
    qm::RaycastHit2D hit = qm::Physics2D::Raycast(qm::Vec2(o), {std::sin(a), std::cos(a)}, distance);
    if (!hit) continue;
    // Looked up through the parents, so hitting a limb counts; several rays may kill the same
    // character.
    if (Character* c = hit.gameObject->GetComponentInParent<Character>()) {
      c->dieTimer = 0;
      c->Kill(o);
    }
  }
}

}  // namespace quill
