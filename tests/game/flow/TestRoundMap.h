#pragma once
#include "tests/game/WinningRoundMap.h"

namespace quill::test {

// The flow tests' round: it counts its set-ups and takes its first child as the content.
class TestRoundMap : public WinningRoundMap {
 public:
  int setUpCount = 0;
  void SetUp(int) override;
};

}  // namespace quill::test
