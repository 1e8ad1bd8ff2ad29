#include "game/input/TouchZone.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UISystem.h"

namespace quill {
QM_TYPE(TouchZone)

void TouchZone::Press() { isPointerDown = isPointerHold = true; }

void TouchZone::Release() {
  isPointerHold = false;
  isPointerUp = true;
}

// A finger on a HUD button or on the scroll bar is not a finger on the level.
void TouchZone::Update() {
  if (qm::Input::GetMouseButtonDown(0)) {
    auto* ui = qm::Engine::Current() ? qm::Engine::Current()->FindSystem<qm::UISystem>() : nullptr;
    if (!ui || !ui->Raycast(qm::Input::mousePosition())) Press();
  }
  if (isPointerHold && !qm::Input::GetMouseButton(0)) Release();
}

// A surface switched off mid-press must not leave a finger down for ever.
void TouchZone::OnDisable() {
  if (isPointerHold) Release();
}

bool TouchZone::GetTouchDown() {
  const bool was = isPointerDown;
  isPointerDown = false;
  return was;
}

bool TouchZone::GetTouchUp() {
  const bool was = isPointerUp;
  isPointerUp = false;
  return was;
}

}  // namespace quill
