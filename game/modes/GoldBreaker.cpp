/*
 * Spins the blade each frame and destroys what enters its trigger, choosing the reaction by the
 * tag of the object that entered.
 */
#include "game/modes/GoldBreaker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/modes/Gold.h"
#include "game/objects/Bomb.h"
#include "game/objects/ItemObject.h"

namespace quill {
QM_FIELDS(GoldBreaker, blade, rot)

void GoldBreaker::Update() {
  if (blade) blade->localRotation += rot.z;
}

// Smoke only for every fourth coin: a stream of coins through a blade would be a fog.
void GoldBreaker::OnTriggerEnter2D(qm::Collider2D* other) {
  qm::GameObject* go = other->gameObject;
  if (go->CompareTag("Coin")) {
    // The count restarts at 0 and is then raised to 1, so coins 1, 5, 9 and so on smoke.
    if (COIN_COUNT % 4 == 0) {
      if (EffectManager* fx = EffectManager::Instance)
        if (EffectAbstract* effect = fx->Get(0)) effect->Active(go->transform->position());
      COIN_COUNT = 0;
    }
    ++COIN_COUNT;
    if (Gold* coin = go->GetComponent<Gold>()) coin->Destroy();
  } else if (go->CompareTag("Food")) {
    // Food and bombs are looked up through the parents, so the tagged collider may sit on a child
    // of the piece.
    if (ItemObject* item = go->GetComponentInParent<ItemObject>()) item->Destroy();
  } else if (go->CompareTag("Bomb")) {
    if (Bomb* bomb = go->GetComponentInParent<Bomb>()) bomb->Explode();
  }
}

}  // namespace quill
