/*
 * Hands out one pooled grain, placed, switched on and given its gravity, or null when there is no
 * pool.
 */
#include "game/objects/CloudPuff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/modes/RockSpawner.h"

namespace quill {

qm::GameObject* PuffGrain(int kind, qm::Vec3 centre, float gravity) {
  RockSpawner* pool = RockSpawner::Instance;
  qm::GameObject* grain = pool ? pool->Get(kind) : nullptr;
  if (!grain) return nullptr;
  // A point in the unit circle over ten: at most 0.1 from the centre.
  const qm::Vec2 off = qm::Random::insideUnitCircle() / 10;
  grain->transform->SetPosition({centre.x + off.x, centre.y + off.y, centre.z});
  grain->SetActive(true);
  if (auto* rb = grain->GetComponent<qm::Rigidbody2D>()) {
    // The body gets the same spot as the transform, so the two agree.
    rb->SetPosition({centre.x + off.x, centre.y + off.y});
    rb->gravityScale = gravity;
  }
  return grain;
}

}  // namespace quill
