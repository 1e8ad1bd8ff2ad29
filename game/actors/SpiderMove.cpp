#include "game/actors/SpiderMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(SpiderMove, move, delay)

void SpiderMove::Update() {
  if (delay > 0) {
    delay -= qm::Time::deltaTime;
    return;
  }
  transform->localPosition = transform->localPosition + move * qm::Time::deltaTime;
}

}  // namespace quill
