/*
 * Both kinds of contact lead to Ignite, which starts the burn coroutine once; that waits, fades
 * the sprite and deactivates the plank.
 */
#include "game/objects/WoodPlank.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"

namespace quill {
QM_TYPE(WoodPlank)
QM_COLLISION_HOOKS(WoodPlank)

namespace {
void Effect(int kind, qm::SpriteRenderer* sr) {
  if (!sr || !EffectManager::Instance) return;
  if (EffectAbstract* e = EffectManager::Instance->Get(kind)) e->Active(sr);
}
}  // namespace

void WoodPlank::Awake() { sr = GetComponentInChildren<qm::SpriteRenderer>(); }

void WoodPlank::OnCollisionEnter2D(const qm::Collision2D& collision) { Ignite(collision.gameObject); }

void WoodPlank::OnTriggerEnter2D(qm::Collider2D* other) {
  if (other) Ignite(other->gameObject);
}

void WoodPlank::Ignite(const qm::GameObject* other) {
  if (isDead || !other || other->layer != BurningLayer) return;
  // Set before the coroutine starts and not cleared here, so further contacts cannot start a
  // second fade.
  isDead = true;
  Effect(10, sr);
  StartCoroutine(DoBurn());
}

qm::Routine WoodPlank::DoBurn() {
  co_await qm::WaitForSeconds(Smoulder);
  // The fade counts frames, not seconds: from alpha 1 it takes about 20 frames. Without a sprite
  // the loop is skipped and the plank goes right after the smoulder.
  while (sr && sr->color.a > 0) {
    sr->color.a -= FadeStep;
    co_await qm::NextFrame();
  }
  Effect(9, sr);
  gameObject->SetActive(false);
}

}  // namespace quill
