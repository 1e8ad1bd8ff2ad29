/*
 * Lists `action` as a reflected field of SpriteButton.
 */
#include "game/ui/SpriteButton.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(SpriteButton, action)
}  // namespace quill
