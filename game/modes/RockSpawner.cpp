/*
 * Turns pooled pieces into rocks lying in the level. GenRock passes an object's position to
 * PlaceRock, which moves, stills and then activates a piece. A countdown and a timed flag, shared
 * by all callers of the pool, ration the smoke and the sound.
 */
#include "game/modes/RockSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(RockSpawner, Spawner, lavaOnWaterSFXs, prop)

void RockSpawner::Init() {
  Instance = this;
  StartFill();
}

void RockSpawner::OnDestroy() {
  // A pool destroyed after another has registered leaves that other one in place.
  if (Instance == this) Instance = nullptr;
}

void RockSpawner::GenRock(qm::GameObject* current, qm::GameObject*) {
  if (current) PlaceRock(current->transform->position());
}

qm::GameObject* RockSpawner::PlaceRock(qm::Vec3 position) {
  qm::GameObject* rock = Get(RockKind);
  if (!rock) return nullptr;
  rock->transform->SetPosition(position);
  // A pooled piece keeps the speed it was put away with.
  if (auto* body = rock->GetComponent<qm::Rigidbody2D>()) body->SetVelocity({0, 0});
  rock->SetActive(true);
  // From a `count` of 0 the first rock smokes and resets it to `prop`; with 3, the next puffs come
  // at rocks 4 and 7.
  --count;
  if (count < 1) {
    if (EffectManager* fx = EffectManager::Instance)
      if (EffectAbstract* effect = fx->Get(0)) effect->Active(position);
    count = prop;
  }
  if (canPlaySFX) {
    canPlaySFX = false;
    // Further rocks stay silent for half a second, however many form.
    Invoke(&RockSpawner::ResetTimer, 0.5f);
    if (SoundManager* sound = SoundManager::Instance; sound && !lavaOnWaterSFXs.empty())
      sound->PlaySFX(lavaOnWaterSFXs[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(lavaOnWaterSFXs.size())))],
                     0.5f);
  }
  return rock;
}

}  // namespace quill
