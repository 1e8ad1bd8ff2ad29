#pragma once
#include "game/flow/LevelMap.h"

namespace quill {

// A round laid out around ropes of hinged links: everything it needs comes from the
// common round rules.
class RopeLevelMap : public LevelMap {};

}  // namespace quill
