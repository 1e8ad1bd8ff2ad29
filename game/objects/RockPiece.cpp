/*
 * Compares the tag of whatever the piece hits with a short list. On a match the piece is
 * deactivated and the shatter effect, if there is one, starts where it was; other collisions
 * change nothing.
 */
#include "game/objects/RockPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"

namespace quill {
QM_TYPE(RockPiece)
QM_COLLISION_HOOKS(RockPiece)

void RockPiece::OnCollisionEnter2D(const qm::Collision2D& collision) {
  const qm::GameObject* other = collision.gameObject;
  if (!other) return;
  for (const char* tag : {"Hero", "Princess", "Goblin", "Medusa"})
    if (other->CompareTag(tag)) {
      const qm::Vec3 at = transform->position();
      gameObject->SetActive(false);
      if (EffectManager::Instance)
        if (EffectAbstract* e = EffectManager::Instance->Get(ShatterEffect)) e->Active(at);
      // Ends at the first match, so one hit starts at most one effect.
      return;
    }
}

}  // namespace quill
