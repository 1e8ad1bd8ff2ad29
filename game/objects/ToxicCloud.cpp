/*
 * Asks for amount grains at its own position in one go; zero or less gives none.
 */
#include "game/objects/ToxicCloud.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/objects/CloudPuff.h"

namespace quill {
QM_FIELDS(ToxicCloud, amount, gravity)

void ToxicCloud::Gen() {
  for (int i = 0; i < amount; ++i) PuffGrain(Kind, transform->position(), gravity);
}

}  // namespace quill
