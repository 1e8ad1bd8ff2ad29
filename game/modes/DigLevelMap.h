#pragma once
#include "game/flow/LevelMap.h"

namespace quill {

// A round laid out around ground the player digs through: everything it needs comes from the
// common round rules.
class DigLevelMap : public LevelMap {};

}  // namespace quill
