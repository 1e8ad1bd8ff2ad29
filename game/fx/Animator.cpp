/*
 * Registers Animator with reflection; triggers just collect in the header's list.
 */
#include "game/fx/Animator.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE(Animator)
}  // namespace quill
