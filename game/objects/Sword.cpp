/*
 * Sorts collisions into two outcomes: a magma drop burns the sword and loses the level, while a
 * hard knock on ground or a pin makes a clatter. Burn sets isDead, which closes both paths for
 * good, and canPlaySFX spaces the clatters apart.
 */
#include "game/objects/Sword.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"

namespace quill {
QM_FIELDS(Sword, firePS, dropSFXs)
QM_COLLISION_HOOKS(Sword)

void Sword::Start() {
  // A firePS assigned beforehand is kept; the search only fills an empty one.
  if (!firePS) firePS = GetComponentInChildren<qm::ParticleSystem>(true);
}

void Sword::Burn() {
  if (isDead) return;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::smoke, 0.3f);
  if (EffectManager::Instance)
    if (EffectAbstract* fx = EffectManager::Instance->Get(BurnEffect)) fx->Active(transform->position());
  if (firePS) firePS->Play();
  isDead = true;
  gameObject->layer = DeadLayer;
  if (LevelMap* map = LevelContext::SelectedMap()) map->Lose();
}

void Sword::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isDead || !collision.gameObject) return;
  qm::GameObject* other = collision.gameObject;
  if (other->CompareTag(LiquidDrop::Tag)) {
    if (auto* drop = other->GetComponent<LiquidDrop>(); drop && drop->isMagma) Burn();
    // A drop that isn't magma ends here too, without a clatter.
    return;
  }
  if (!other->CompareTag("Ground") && !other->CompareTag("Pin")) return;
  // An impulse of exactly 3 is still silent, and a knock turned away here starts no pause.
  if (collision.MaxNormalImpulse() <= ClatterImpulse || !canPlaySFX || dropSFXs.empty()) return;
  if (SoundManager::Instance)
    SoundManager::Instance->PlaySFX(dropSFXs[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(dropSFXs.size())))], 0.5f);
  canPlaySFX = false;
  // Knocks in the next 0.6 seconds make no sound.
  Invoke(&Sword::ResetSFX, 0.6f);
}

}  // namespace quill
