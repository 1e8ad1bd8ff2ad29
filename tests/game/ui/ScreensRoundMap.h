#pragma once
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill::test {

// A round of the fixture missions: no puzzle of its own, but it wins the way a real round
// does (a short wait, cut short by a granted skip, then the mission moves on).
class ScreensRoundMap : public LevelMap {
 public:
  void SetUp(int) override;
  void Finish() override;

 private:
  qm::Routine DoWin();
};

}  // namespace quill::test
