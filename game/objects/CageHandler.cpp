#include "game/objects/CageHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {
QM_FIELDS(CageHandler, maxSize)

void CageHandler::OnTriggerEnter2D(qm::Collider2D* other) {
  if (!other) return;
  qm::GameObject* thing = other->gameObject;
  if (thing->transform->localScale.x > maxSize) return;
  if (std::find(taken.begin(), taken.end(), thing) != taken.end()) return;
  taken.push_back(thing);
  if (auto* look = thing->GetComponentInChildren<qm::SpriteRenderer>()) look->sortingOrder = -1;
  StartCoroutine(DoPull(thing));
}

// A body is carried by its physics, so it is held still and moved with it; the funnel's centre
// is compared in the level's plane only.
qm::Routine CageHandler::DoPull(qm::ObjectRef<qm::GameObject> thing) {
  while (thing) {
    qm::Transform* t = thing->transform;
    const qm::Vec2 at = t->position();
    const qm::Vec2 centre = transform->position();
    if (qm::Vec2::Distance(at, centre) <= Arrive) break;
    const qm::Vec2 next = qm::Vec2::MoveTowards(at, centre, Pull);
    if (auto* rb = thing->GetComponent<qm::Rigidbody2D>()) {
      rb->SetVelocity({0, 0});
      rb->SetPosition(next);
    } else {
      t->SetPosition({next.x, next.y, t->position().z});
    }
    co_await qm::NextFrame();
  }
}

}  // namespace quill
