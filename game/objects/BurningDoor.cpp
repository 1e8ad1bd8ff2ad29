/*
 * Burns the door away once something on the fire layer meets it. Solid and trigger contacts share
 * Touch, which starts DoBurn; that routine shows an effect, waits, fades the sprite and switches
 * the door off.
 */
#include "game/objects/BurningDoor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"

namespace quill {
QM_FIELDS(BurningDoor)
QM_COLLISION_HOOKS(BurningDoor)

void BurningDoor::Start() { sr = GetComponentInChildren<qm::SpriteRenderer>(); }

void BurningDoor::OnCollisionEnter2D(const qm::Collision2D& collision) { Touch(collision.gameObject); }

void BurningDoor::OnTriggerEnter2D(qm::Collider2D* other) {
  if (other) Touch(other->gameObject);
}

void BurningDoor::Touch(qm::GameObject* other) {
  if (isDead || !other || other->layer != FireLayer) return;
  // Latched before the routine starts, so further contacts cannot start a second fade.
  isDead = true;
  StartCoroutine(DoBurn());
}

namespace {
void ShowOn(int kind, qm::SpriteRenderer* sr) {
  if (!EffectManager::Instance || !sr) return;
  if (EffectAbstract* fx = EffectManager::Instance->Get(kind)) fx->Active(sr);
}
}  // namespace

qm::Routine BurningDoor::DoBurn() {
  ShowOn(10, sr.get());
  co_await qm::WaitForSeconds(CatchDelay);
  // The sprite is checked again each frame, since it may be gone after a wait.
  while (sr && sr->color.a > 0) {
    // Clamping at zero keeps the last step from leaving a negative alpha.
    sr->color.a = std::max(0.0f, sr->color.a - FadeStep);
    co_await qm::NextFrame();
  }
  ShowOn(9, sr.get());
  gameObject->SetActive(false);
}

}  // namespace quill
