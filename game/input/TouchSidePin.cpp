/*
 * Switches a body between two stops. Start snaps it to the nearer one, Press flips the target
 * index and starts DoMove, and isMoving turns further presses away until the body has arrived.
 */
#include "game/input/TouchSidePin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(TouchSidePin, rb, points, count, speed, objects)

qm::Vec2 TouchSidePin::Stop(int index) const {
  const auto i = static_cast<size_t>(index);
  // A negative index turns into a huge unsigned value, so one test covers both ends. A missing
  // stop gives the body's own position, which leaves DoMove no distance to cover.
  if (i >= points.size() || !points[i]) return rb ? rb->position() : qm::Vec2{};
  return points[i]->position();
}

void TouchSidePin::Start() {
  if (!rb || points.size() < 2) return;
  const qm::Vec2 at = rb->position();
  count = qm::Vec2::Distance(at, Stop(0)) < qm::Vec2::Distance(at, Stop(1)) ? 0 : 1;
  rb->SetPosition(Stop(count));
}

bool TouchSidePin::IsBlocked() const {
  for (const auto& o : objects)
    if (o && o->activeInHierarchy()) return true;
  return false;
}

void TouchSidePin::OnPointerDown(const qm::PointerEventData&) { Press(); }

void TouchSidePin::Press() {
  if (!GameController::Instance || !GameController::Instance->canDrawPin || isMoving) return;
  if (IsBlocked() || !rb || points.size() < 2) return;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::switchpad, SoundVolume);
  isMoving = true;
  isDone = true;
  // Flips 0 to 1 and 1 to 0, before DoMove starts because it reads count for its target.
  count = 1 - count;
  StartCoroutine(DoMove());
}

qm::Routine TouchSidePin::DoMove() {
  while (rb && qm::Vec2::Distance(rb->position(), Stop(count)) > Arrive) {
    rb->MovePosition(qm::Vec2::MoveTowards(rb->position(), Stop(count), speed));
    co_await qm::NextFrame();
  }
  // The loop ends within Arrive of the stop, so this removes the last small gap.
  if (rb) rb->SetPosition(Stop(count));
  isMoving = false;
}

qm::Vec3 TouchSidePin::GetPos() { return rb ? qm::Vec3(rb->position()) : transform->position(); }

}  // namespace quill
