/*
 * Registers ExplodeEffect with reflection as derived from SmokeEffect2, adding no fields.
 */
#include "game/fx/ExplodeEffect.h"

#include "engine/reflect/Reflect.h"

namespace quill {

QM_FIELDS_DERIVED(ExplodeEffect, SmokeEffect2)

}  // namespace quill
