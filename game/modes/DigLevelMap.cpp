/*
 * Registers DigLevelMap for reflection as a LevelMap without fields of its own.
 */
#include "game/modes/DigLevelMap.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS_DERIVED(DigLevelMap, LevelMap)
}  // namespace quill
