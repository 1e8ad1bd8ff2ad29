/*
 * Moves an element by real time and wraps it between two x positions.
 */
#include "game/ui/Drifter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace quill {
QM_FIELDS(Drifter, speed, from, to)

void Drifter::Update() {
  auto* rt = gameObject->GetComponent<qm::RectTransform>();
  if (!rt || to == from) return;
  float x = rt->anchoredPosition.x + speed * qm::Time::unscaledDeltaTime;
  const float span = to - from;
  // Subtracting the span keeps the overshoot: with -900 to 900, x = 903 comes back at -897, not
  // exactly -900.
  if (speed >= 0 && x > to) x -= span;
  if (speed < 0 && x < from) x += span;
  rt->anchoredPosition.x = x;
}

}  // namespace quill
