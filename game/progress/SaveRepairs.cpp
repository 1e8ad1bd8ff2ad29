/*
 * Rewrites stored progress through PrefInfo, each step guarded by its own marker; RunCheckBug has
 * to come before RunIQTest, which reads the unlocked count once.
 */
#include "game/progress/SaveRepairs.h"

#include "engine/core/Random.h"
#include "game/progress/PrefInfo.h"

namespace quill {

void SaveRepairs::RunCheckBug() {
  if (PrefInfo::GetCheckBug() != 0) return;
  // Counting down, the first mission with a star is the highest: for 12, the unlocked count
  // becomes 13 and missions 1 to 12 get three stars.
  for (int mission = CheckBugHighestMission; mission >= 1; --mission) {
    if (PrefInfo::GetLevelStar(mission, 0) < 1) continue;
    PrefInfo::SetTotalUnlockedLevel(mission + 1, 0);
    for (int m = 1; m <= mission; ++m) PrefInfo::SetLevelStats(m, 0, 3, true);
    break;
  }
  PrefInfo::SetCheckBug(1);
}

void SaveRepairs::RunIQTest() {
  if (PrefInfo::GetIQTest() != 0) return;
  PrefInfo::SetIQTest(1);
  float iq = 80.0f;
  const int unlocked = PrefInfo::GetTotalUnlockedLevel(0);
  for (int i = 1; i <= unlocked; ++i) {
    if (i < 100)
      iq += qm::Random::Range(0.35f, 0.45f);
    else if (i < 200)
      iq += qm::Random::Range(0.15f, 0.25f);
    else
      iq += qm::Random::Range(0.05f, 0.10f);
  }
  PrefInfo::SetIQ(iq);
}

void SaveRepairs::RunCoinTestSwitch(bool testLevel) {
  if (!testLevel || PrefInfo::GetTestLevelFlag() != 0) return;
  PrefInfo::SetTestLevelFlag(1);
  PrefInfo::SetCoin(CoinTestBalance);
}

}  // namespace quill
