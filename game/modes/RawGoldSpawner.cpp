/*
 * Draws `amount` pieces of one kind from the rock pool and switches them on close around this
 * object.
 */
#include "game/modes/RawGoldSpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/RockSpawner.h"

namespace quill {
QM_FIELDS(RawGoldSpawner, amount)

void RawGoldSpawner::Emit() {
  RockSpawner* pool = RockSpawner::Instance;
  if (!pool) return;
  // The pool starts itself after a delay; this readies it at once, and a repeated call does not
  // fill it twice.
  pool->Init();
  for (int i = 0; i < amount; ++i) {
    qm::GameObject* nugget = pool->Get(NuggetKind);
    if (!nugget) continue;
    nugget->transform->SetPosition(transform->position() + qm::Vec3(qm::Random::insideUnitCircle() / 10));
    // Get hands out the first inactive piece, so one left off would be returned again on the next
    // pass.
    nugget->SetActive(true);
  }
}

}  // namespace quill
