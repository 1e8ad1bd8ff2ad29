/*
 * Turns its transform by vel.z every frame, whatever the frame time.
 */
#include "game/objects/Saw.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(Saw, vel)

void Saw::Update() {
  if (_transform) _transform->localRotation += vel.z;
}

}  // namespace quill
