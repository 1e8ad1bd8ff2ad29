/*
 * Scales the object found between two fingers by how far they have spread since it was grabbed.
 */
#include "game/fx/ZoomHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"

namespace quill {

QM_FIELDS(ZoomHandler, cam)

namespace {
const qm::Vec2 GrabBox{0.25f, 0.25f};
}

void ZoomHandler::Start() {
  if (!cam) cam = qm::Camera::main();
}

void ZoomHandler::Update() {
  if (qm::Input::touchCount() != 2 || !cam) {
    // Any other touch count ends the grab, so the next pinch measures afresh.
    target = nullptr;
    return;
  }
  posA = qm::Vec2(cam->ScreenToWorldPoint(qm::Vec3(qm::Input::GetTouch(0).position)));
  posB = qm::Vec2(cam->ScreenToWorldPoint(qm::Vec3(qm::Input::GetTouch(1).position)));
  const float dist = qm::Vec2::Distance(posA, posB);
  if (!target) {
    mid = (posA + posB) * 0.5f;
    qm::RaycastHit2D hit = qm::Physics2D::BoxCast(mid, GrabBox, 0, {0, 0}, 0);
    if (!hit.gameObject) return;
    target = hit.gameObject->transform;
    targetScale = target->localScale;
    firstDist = dist;
    return;
  }
  // Fingers that began on one spot give no measure to scale by.
  if (firstDist <= 0) return;
  // Scaling from the size at the grab keeps the ratio from compounding each frame: fingers going
  // from 2 to 3 units apart give 1.5 times.
  target->localScale = targetScale * (dist / firstDist);
}

}  // namespace quill
