#pragma once
#include "game/flow/LevelMap.h"

namespace quill {

// A riddle round: the player picks an answer. Its round behaviour is built with the
// round maps; the normal map already tells the round types apart by it.
class ChoiceLevelMap : public LevelMap {
 public:
  // A round keeps the flat level index the mission gave it.
  void SetUp(int) override {
    Init();
    isFinished = false;
    Active();
  }
};

}  // namespace quill
