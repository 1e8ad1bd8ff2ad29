/*
 * Plays a burst at a point and holds isUsing from Active until LateUpdate finds no live particle
 * or shard, when DonePlay clears the flag and calls Deactive.
 */
#include "game/fx/SmokeEffect2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {

QM_FIELDS_DERIVED(SmokeEffect2, EffectAbstract, ps, debris)
QM_METHODS(SmokeEffect2, DonePlay)

void SmokeEffect2::Active(qm::Vec3 pos) {
  gameObject->SetActive(true);
  transform->SetPosition(pos);
  if (ps) {
    ps->Stop(true, true);
    ps->Play(true);
  }
  isUsing = true;
  for (auto& d : debris)
    if (d) d->Play(true);
}

void SmokeEffect2::DonePlay() {
  isUsing = false;
  Deactive();
}

// Searches the children instead of ps and debris, so a system listed in neither still keeps the
// burst in use.
bool SmokeEffect2::IsPlaying() const {
  for (const qm::ParticleSystem* p : GetComponentsInChildren<qm::ParticleSystem>())
    if (p->IsAlive()) return true;
  for (const SpriteShards* s : GetComponentsInChildren<SpriteShards>())
    if (s->IsAlive()) return true;
  return false;
}

// The end of the playback is the end of its last particle.
void SmokeEffect2::LateUpdate() {
  if (isUsing && !IsPlaying()) DonePlay();
}

}  // namespace quill
