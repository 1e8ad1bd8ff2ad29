/*
 * Keeps a dragged body on the straight track between two end points. Start measures the track
 * once, a press stores where the body was gripped, and until the release Update projects the
 * finger onto the track and moves the body part of the way there.
 */
#include "game/input/MoveablePad.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/input/TouchHandler.h"

namespace quill {
QM_FIELDS(MoveablePad, rb, pointA, pointB, pad)

void MoveablePad::Start() {
  touchBox = GetComponent<qm::BoxCollider2D>();
  if (!rb || !pointA || !pointB) return;
  a = pointA->position();
  b = pointB->position();
  center = (a + b) / 2;
  radius = qm::Vec3::Distance(a, b) / 2;
  vertical = std::abs(a.x - b.x) < 0.03f;
  // Steep tracks take x from the finger's y, since dividing by a tiny b.x - a.x would throw the
  // result far off.
  useY = std::abs(a.x - b.x) < 1;
  if (transform->localRotation != 0) {
    if (pad) pad->localRotation += transform->localRotation;
    transform->localRotation = 0;
  }
  const qm::Vec2 p = rb->position();
  transform->SetPosition({p.x, p.y, transform->position().z});
}

void MoveablePad::OnPointerDown(const qm::PointerEventData&) {
  if (!rb) return;
  offsetTouch = TouchHandler::GetMousePosition() - qm::Vec3(rb->position());
  isPressing = true;
}

void MoveablePad::OnPointerUp(const qm::PointerEventData&) { isPressing = false; }

void MoveablePad::Update() {
  if (!isPressing || !rb || radius <= 0) return;
  const qm::Vec3 p = TouchHandler::GetMousePosition() - offsetTouch;
  float x = p.x, y = p.y;
  if (vertical) {
    x = a.x;
    offsetTouch.x = 0;
  } else if (useY) {
    x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
  } else {
    y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
  }
  qm::Vec2 wanted{x - center.x, y - center.y};
  // With ends at x = 0 and x = 10 the radius is 5; a finger at 12 lies 7 from the centre and is
  // cut to 5, the track's end.
  if (wanted.Magnitude() > radius) wanted = wanted.Normalized() * radius;
  offset = wanted;
  const qm::Vec2 target{center.x + wanted.x, center.y + wanted.y};
  rb->MovePosition(qm::Vec2::Lerp(rb->position(), target, Follow));
}

}  // namespace quill
