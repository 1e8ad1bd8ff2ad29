/*
 * Kills living characters that enter its trigger, and lowers itself when activated. OnActive leads
 * to Shut, which plays a random clip and starts DoDrop, the routine that carries the block down
 * over several frames.
 */
#include "game/objects/SpikeTrap.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(SpikeTrap, height, clips)
// Only enters matter: a creature standing in the trap wants no stay events.
QM_COLLISION_HOOKS(SpikeTrap)

void SpikeTrap::Start() { t = transform; }

void SpikeTrap::OnTriggerEnter2D(qm::Collider2D* other) {
  if (!other) return;
  Character* c = other->gameObject->GetComponentInParent<Character>();
  if (!c || c->isDead) return;
  c->Kill(c->transform->position());
}

void SpikeTrap::Shut() {
  if (!clips.empty() && SoundManager::Instance)
    SoundManager::Instance->PlaySFX(clips[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(clips.size())))], 1);
  // Covers a Shut that comes before Start, since DoDrop uses t unchecked.
  if (!t) t = transform;
  qm::Vec3 target = t->localPosition;
  target.y -= height;
  target.z = 0;
  StartCoroutine(DoDrop(target));
}

qm::Routine SpikeTrap::DoDrop(qm::Vec3 target) {
  while (std::abs(t->localPosition.y - target.y) > Close) {
    qm::Vec3 p = t->localPosition;
    const qm::Vec3 to = target - p;
    const float left = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // From a height of 1, eight steps of 0.12 leave 0.04; the ninth lands on the target itself, so
    // the block can't overshoot.
    t->localPosition = left <= DropStep ? target : p + to * (DropStep / left);
    co_await qm::NextFrame();
  }
}

}  // namespace quill
