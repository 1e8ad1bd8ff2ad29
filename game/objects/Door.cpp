#include "game/objects/Door.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(Door, isShut)
}  // namespace quill
