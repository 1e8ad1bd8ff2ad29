#include "game/modes/GoldMap.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(GoldMap, LevelMap)
}  // namespace quill
