#pragma once

namespace quill {

// One-time fixes of saves written by older versions, run when the game scene starts and
// before the home screen. Each leaves a marker so it runs once per installation.
class SaveRepairs {
 public:
  // Older versions could lose the normal mode's unlocked count: rebuild it from the highest
  // completed mission (searched from 150 down) and mark every mission up to it as won.
  static void RunCheckBug();
  // The IQ score arrived after missions were played: rebuild it from the unlocked count.
  static void RunIQTest();
  // The development build's coin switch: a rich wallet, once.
  static void RunCoinTestSwitch(bool testLevel);

  static constexpr int CheckBugHighestMission = 150;
  static constexpr int CoinTestBalance = 999999;
};

}  // namespace quill
