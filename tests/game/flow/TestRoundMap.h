#pragma once
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill::test {

// A round map for the flow's tests: it plays no puzzle, but reports its verdict the way the
// real round maps do. Winning waits half a second (or not at all for a granted skip) and then
// asks the mission to move on.
class TestRoundMap : public LevelMap {
 public:
  int setUpCount = 0;
  void SetUp(int) override;
  void Finish() override;

 private:
  qm::Routine DoWin();
};

}  // namespace quill::test
