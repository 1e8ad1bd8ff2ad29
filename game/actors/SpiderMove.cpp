#include "game/actors/SpiderMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(SpiderMove, move, delay)

void SpiderMove::Update() {
  if (delay > 0) {
    delay -= qm::Time::deltaTime;
    return;
  }
  qm::Vec3 step = move * qm::Time::deltaTime;
  // A spider on its thread has a kinematic body: moved as a body it is not pulled back to its
  // old pose at the next step, it pushes what it meets, and its own running cannot take it off
  // the thread.
  auto* rb = GetComponent<qm::Rigidbody2D>();
  if (rb && rb->bodyType == qm::RigidbodyType2D::Kinematic && rb->enabled()) {
    // Frames that pass between two physics steps add up to one move.
    qm::Vec2 from = isMoving && movedAt == qm::Time::fixedTime ? moveTarget : rb->position();
    moveTarget = from + qm::Vec2(step);
    movedAt = qm::Time::fixedTime;
    isMoving = true;
    rb->MovePosition(moveTarget);
    return;
  }
  transform->localPosition = transform->localPosition + step;
}

}  // namespace quill
