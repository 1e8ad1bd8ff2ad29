/*
 * Turns a held touch into stamps that erase sprites on `Layers`. Update samples the pointer in
 * screen space and passes the last and current points to StampStroke, which converts both to world
 * space for DigWorld. The stroke lives between frames in down, cooldown and lastMousePosition.
 */
#include "game/modes/DragToStamp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ErasableSprite.h"
#include "game/input/TouchZone.h"

namespace quill {
QM_FIELDS(DragToStamp, Intercept, Layers, Size, Stretch, Hardness, Delay)

void DragToStamp::Awake() {
  Instance = this;
  mainCamera = qm::Camera::main();
}

void DragToStamp::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DragToStamp::OnDisable() {
  // With `down` cleared, the next touch starts at its own point instead of drawing a band from
  // where the old stroke stopped.
  down = false;
  isDigging = false;
}

void DragToStamp::Update() {
  const qm::Vec2 screen = qm::Input::mousePosition();
  const qm::Vec3 p{screen.x, screen.y, 0};
  if (TouchZone::GetTouch()) {
    isDigging = true;
    if (!down) {
      down = true;
      cooldown = Delay;
      // Equal ends give a length of 0, so DigWorld skips the band and stamps just the round end.
      StampStroke(p, p);
      lastMousePosition = p;
      return;
    }
    cooldown -= qm::Time::deltaTime;
    // lastMousePosition stays put while the delay runs, so the next band spans all the movement
    // made meanwhile.
    if (cooldown > 0) return;
    cooldown = Delay;
    StampStroke(lastMousePosition, p);
    lastMousePosition = p;
  } else if (down) {
    down = false;
    isDigging = false;
    // Covers movement made since the last stamp, which a running delay may have held back.
    if (p != lastMousePosition) StampStroke(lastMousePosition, p);
  }
}

qm::Vec2 DragToStamp::ToWorld(qm::Vec3 screen) const {
  return qm::Vec2(mainCamera->ScreenToWorldPoint({screen.x, screen.y, Intercept}));
}

void DragToStamp::StampStroke(qm::Vec3 from, qm::Vec3 to) {
  if (!mainCamera) mainCamera = qm::Camera::main();
  if (!mainCamera) return;
  DigWorld(ToWorld(from), ToWorld(to));
}

// One band from the last point to this one and a round end here: the previous stroke's round
// end closes the joint, so the channel has no gaps however far the finger went in one frame.
void DragToStamp::DigWorld(qm::Vec2 from, qm::Vec2 to) {
  const float length = qm::Vec2::Distance(from, to);
  if (length > 0) {
    // The band's long side is its y axis: a stroke straight up gives 0 degrees, one to the right
    // -90.
    lastAngle = -std::atan2(to.x - from.x, to.y - from.y) * qm::Mathf::Rad2Deg;
    qm::ErasableSprite::StampAll((from + to) * 0.5f, {Size.x, length * Stretch}, lastAngle, qm::StampShape::Rect,
                                 Hardness, Layers);
  }
  qm::ErasableSprite::StampAll(to, {Size.x, std::max(Size.x, Size.y)}, lastAngle, qm::StampShape::Round, Hardness,
                               Layers);
}

void DragToStamp::Stamp(qm::Vec2 position, float radius) {
  qm::ErasableSprite::StampAll(position, {2 * radius, 2 * radius}, lastAngle, qm::StampShape::Round, 1, Layers);
}

void DragToStamp::StampRect(qm::Vec2 position, qm::Vec2 size, float angle) {
  qm::ErasableSprite::StampAll(position, size * 2.0f, angle, qm::StampShape::Rect, 1, Layers);
}

}  // namespace quill
