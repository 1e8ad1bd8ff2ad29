#pragma once
#include "tests/game/WinningRoundMap.h"

namespace quill::test {

// The screens tests' round: it shows itself when it sets up.
class ScreensRoundMap : public WinningRoundMap {
 public:
  void SetUp(int) override;
};

}  // namespace quill::test
