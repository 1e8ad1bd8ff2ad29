/*
 * Draws coins from the shared pool, scatters them around this spot and hands the last one to the
 * current round as its follow target.
 */
#include "game/modes/GoldSpot.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/GoldMap.h"
#include "game/modes/GoldSpawner.h"

namespace quill {
QM_FIELDS(GoldSpot, amount, from, to)

void GoldSpot::Emit() {
  GoldSpawner* pool = GoldSpawner::Instance;
  if (!pool) return;
  pool->Init();
  qm::GameObject* last = nullptr;
  for (int i = 0; i < amount; ++i) {
    // The upper bound is exclusive, hence the + 1: from 0 and to 1 yield kinds 0 and 1.
    qm::GameObject* coin = pool->Get(qm::Random::Range(from, to + 1));
    if (!coin) continue;
    // Offsets of up to 0.1 keep the coins from all starting at one point.
    coin->transform->SetPosition(transform->position() + qm::Vec3(qm::Random::insideUnitCircle() / 10));
    coin->SetActive(true);
    last = coin;
  }
  if (GoldMap* round = GoldMap::Current(); round && last) round->followTarget = last->transform;
}

}  // namespace quill
