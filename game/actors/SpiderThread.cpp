/*
 * Watches for the floor under a hanging spider with a short downward ray, and on the first solid
 * hit turns the lowered body over to ordinary physics, once.
 */
#include "game/actors/SpiderThread.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Spider.h"
#include "game/actors/SpiderMove.h"

namespace quill {
QM_FIELDS(SpiderThread, thread, mask)

namespace {
// The feet sit this far inside the body's box; the ray starts there so it never sees the box.
constexpr float FeetInset = 0.05f;
constexpr float LandGap = 0.02f;
}  // namespace

void SpiderThread::Update() {
  if (!isHanging) return;
  auto* rb = GetComponent<qm::Rigidbody2D>();
  auto* spider = GetComponent<Spider>();
  if (!rb || (spider && spider->isDead)) return;
  auto* mover = GetComponent<SpiderMove>();
  // Adds this frame's descent to the ray, so the floor is met before the feet pass it: at 2 units
  // per second and a 0.02 s frame the ray is 0.05 + 0.02 + 0.04 = 0.11 long.
  float fall = mover && mover->delay <= 0 ? std::max(0.0f, -mover->move.y) * qm::Time::deltaTime : 0;
  qm::Vec2 feet = rb->position();
  for (const qm::RaycastHit2D& hit :
       qm::Physics2D::RaycastAll({feet.x, feet.y + FeetInset}, {0, -1}, FeetInset + LandGap + fall, mask)) {
    if (hit.rigidbody == rb || hit.collider->isTrigger) continue;
    Land();
    return;
  }
}

void SpiderThread::Land() {
  isHanging = false;
  // Left enabled, the mover would go on shifting the transform directly once the body is no longer
  // kinematic.
  if (auto* mover = GetComponent<SpiderMove>()) mover->SetEnabled(false);
  if (auto* rb = GetComponent<qm::Rigidbody2D>()) {
    rb->bodyType = qm::RigidbodyType2D::Dynamic;
    rb->SetVelocity({0, 0});
  }
  if (thread) thread->SetActive(false);
}

}  // namespace quill
