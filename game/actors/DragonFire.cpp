/*
 * Fits the flames to the free distance ahead and burns the creature they strike. Each frame of
 * emission casts one ray, whose first hit decides both the particles' lifetime and the victim.
 */
#include "game/actors/DragonFire.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/Character.h"

namespace quill {
QM_FIELDS(DragonFire, reach, mask)

namespace {
bool Burns(const qm::GameObject* go) {
  for (const char* tag : {"Hero", "Princess", "Goblin", "Spider", "Chest"})
    if (go->tag == tag) return true;
  return false;
}
}  // namespace

void DragonFire::Start() {
  ps = GetComponent<qm::ParticleSystem>();
  // Kept because Update overwrites the maximum.
  if (ps) fullLifetime = ps->startLifetime.max;
}

qm::RaycastHit2D DragonFire::Hit() const {
  return qm::Physics2D::Raycast(qm::Vec2(transform->position()), transform->up(), reach, mask);
}

void DragonFire::Update() {
  if (!ps || !ps->isEmitting()) return;
  qm::RaycastHit2D hit = Hit();
  // Flames that strike something stop there rather than pass through it.
  const float length = hit ? hit.distance : reach;
  // The floor keeps the division below from dividing by zero.
  const float speed = std::max(ps->startSpeed.max, 0.01f);
  // Distance over speed: a wall 1.5 away at speed 5 gives 0.3 seconds, never more than the
  // authored lifetime.
  ps->startLifetime.max = std::min(fullLifetime, length / speed);
  ps->startLifetime.min = std::min(ps->startLifetime.min, ps->startLifetime.max);
  if (!hit || !Burns(hit.gameObject)) return;
  Character* c = hit.gameObject->GetComponentInParent<Character>();
  if (c && !c->isDead) c->Burn();
}

}  // namespace quill
