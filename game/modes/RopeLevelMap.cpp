/*
 * Registers the rope map for reflection, adding no fields to those of LevelMap.
 */
#include "game/modes/RopeLevelMap.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS_DERIVED(RopeLevelMap, LevelMap)
}  // namespace quill
