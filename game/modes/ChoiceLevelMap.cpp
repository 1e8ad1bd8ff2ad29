#include "game/modes/ChoiceLevelMap.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(ChoiceLevelMap, LevelMap)
}  // namespace quill
