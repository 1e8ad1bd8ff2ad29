/*
 * Slides a door and its collider from a start state to a target state once it is activated. Start
 * settles which state is which, OnActive lets the move begin a single time, and DoDoor eases
 * towards the target in physics steps.
 */
#include "game/objects/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(Door, toPos, boxOffset, boxSize, virtualDoor, isShut)

void Door::Start() {
  bc = GetComponent<qm::BoxCollider2D>();
  if (!isShut) {
    if (virtualDoor) virtualDoor->SetActive(false);
    return;
  }
  // A shutting door is authored closed: it starts open, with the closed state as its target.
  const qm::Vec3 closed = transform->localPosition;
  // The closed state is saved before the authored open values overwrite it; it then becomes the
  // target.
  fromPos = {closed.x, closed.y};
  if (bc) {
    fromBoxOffset = bc->offset;
    fromBoxSize = bc->size;
    bc->offset = boxOffset;
    bc->size = boxSize;
  }
  transform->localPosition = toPos;
  toPos = closed;
  if (bc) {
    boxSize = fromBoxSize;
    boxOffset = fromBoxOffset;
  }
  if (virtualDoor) virtualDoor->SetActive(true);
}

void Door::OnActive() {
  if (isActive) return;
  isActive = true;
  StartCoroutine(DoDoor());
}

qm::Routine Door::DoDoor() {
  if (virtualDoor) virtualDoor->SetActive(false);
  // An opening door stops blocking at once, while a shutting one blocks from its first step.
  if (bc) bc->SetEnabled(isShut);
  while (qm::Vec3::Distance(transform->localPosition, toPos) > Arrive) {
    // Each step leaves 80% of the distance, so a gap of 1 falls under 0.02 after 18 steps.
    transform->localPosition = qm::Vec3::Lerp(transform->localPosition, toPos, Ease);
    if (bc) {
      bc->size = qm::Vec2::Lerp(bc->size, boxSize, Ease);
      bc->offset = qm::Vec2::Lerp(bc->offset, boxOffset, Ease);
    }
    co_await qm::WaitForFixedUpdate();
  }
  if (!isShut) gameObject->SetActive(false);
}

qm::Vec3 Door::GetPos() { return transform->localPosition; }

}  // namespace quill
