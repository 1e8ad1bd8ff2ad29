/*
 * Registers a riddle's two icon lists with the reflection system by field name.
 */
#include "game/modes/ChoiceIcon.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_STRUCT(ChoiceIcon, icons, disableIcons)
}  // namespace quill
