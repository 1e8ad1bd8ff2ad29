#include "game/ui/Spinner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(Spinner, degreesPerSecond)

void Spinner::Update() {
  // Kept within one turn so a screen left open for hours turns as smoothly as at first.
  transform->localRotation = std::fmod(transform->localRotation + degreesPerSecond * qm::Time::unscaledDeltaTime, 360.0f);
}

}  // namespace quill
