#include "game/input/TouchHandler.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

namespace quill {
QM_TYPE(TouchHandler)

void TouchHandler::Start() { cam = qm::Camera::main(); }

qm::Vec3 TouchHandler::GetMousePosition() {
  if (!cam) cam = qm::Camera::main();
  // Without a camera there is no world to point into; the origin keeps every pin's tests
  // (angle and distance) harmless.
  if (!cam) return {};
  qm::Vec2 screen = qm::Input::mousePosition();
  qm::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  world.z = 0;
  return world;
}

}  // namespace quill
