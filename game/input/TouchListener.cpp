/*
 * Forwards a press to the side pin above it in the hierarchy, whose own Press decides whether it
 * may move.
 */
#include "game/input/TouchListener.h"

#include "engine/reflect/Reflect.h"
#include "game/input/TouchSidePin.h"

namespace quill {
QM_FIELDS(TouchListener)

void TouchListener::OnPointerDown(const qm::PointerEventData&) { Press(); }

void TouchListener::Press() {
  if (TouchSidePin* pin = GetComponentInParent<TouchSidePin>()) pin->Press();
}

}  // namespace quill
