/*
 * Checks the one-time repairs made to a save. Each repair leaves a marker key when it has run, and
 * a second call must then change nothing, so the tests alter the save after the first run and call
 * again.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/SaveRepairs.h"

using namespace quill;

namespace {

TEST(SaveRepairs, CheckBugRebuildsProgressFromTheHighestCompletedMission) {
  test::TempStore s;
  PrefInfo::SetLevelStats(40, 0, 3, true);
  PrefInfo::SetLevelStats(7, 0, 3, false);
  PrefInfo::SetLevelStats(151, 0, 3, true);  // beyond where the repair looks
  SaveRepairs::RunCheckBug();
  // Mission 40 is the highest completed one in reach, so 41 is unlocked. Missions 1 to 40 are all
  // rewritten as 31, including 7, whose record was 30, but 41 keeps an empty record.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 41);
  for (int m = 1; m <= 40; ++m) EXPECT_EQ(PrefInfo::GetLevelStats(m, 0), "31") << m;
  EXPECT_EQ(PrefInfo::GetLevelStats(41, 0), "00");
  EXPECT_EQ(s.store().GetInt("CheckBug", 0), 1);

  // Never a second time, whatever the save says now.
  PrefInfo::SetLevelStats(60, 0, 3, true);
  PrefInfo::SetTotalUnlockedLevel(5, 0);
  SaveRepairs::RunCheckBug();
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 5);
  EXPECT_EQ(PrefInfo::GetLevelStats(59, 0), "00");
}

TEST(SaveRepairs, CheckBugWithNothingCompletedOnlySetsItsMarker) {
  test::TempStore s;
  SaveRepairs::RunCheckBug();
  EXPECT_EQ(s.store().GetInt("CheckBug", 0), 1);
  EXPECT_FALSE(s.store().HasKey("TotalUnlockedLevel_Block"));
  EXPECT_FALSE(s.store().HasKey("Stats_1_Block"));
}

TEST(SaveRepairs, IQTestRebuildsTheScoreFromTheUnlockedMissions) {
  struct Case {
    int unlocked;
    float min, max;
  };
  // The base is 80, and the gain per mission shrinks: 0.35 to 0.45 for the first 99, 0.15 to 0.25
  // for the next 100, then 0.05 to 0.10. For 150 unlocked that is 99 of the first kind and 51 of
  // the second.
  const Case cases[] = {
      {1, 80.35f, 80.45f},
      {150, 80 + 99 * 0.35f + 51 * 0.15f, 80 + 99 * 0.45f + 51 * 0.25f},
      {250, 80 + 99 * 0.35f + 100 * 0.15f + 51 * 0.05f, 80 + 99 * 0.45f + 100 * 0.25f + 51 * 0.10f},
  };
  for (const Case& c : cases) {
    test::TempStore s;
    qm::Random::InitState(3);
    if (c.unlocked > 1) PrefInfo::SetTotalUnlockedLevel(c.unlocked, 0);
    SaveRepairs::RunIQTest();
    EXPECT_GE(PrefInfo::GetIQ(), c.min - 1e-3f) << c.unlocked;
    EXPECT_LE(PrefInfo::GetIQ(), c.max + 1e-3f) << c.unlocked;
    EXPECT_EQ(s.store().GetInt("IQTest", 0), 1);
    PrefInfo::SetIQ(120);
    SaveRepairs::RunIQTest();
    EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), 120) << "runs once";
  }
}

TEST(SaveRepairs, CoinTestSwitchFillsTheWalletOnceAndOnlyInTestBuilds) {
  test::TempStore s;
  // A refused run sets no marker, so the allowed one below still works.
  SaveRepairs::RunCoinTestSwitch(false);
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_FALSE(s.store().HasKey("TESTTESTLEVEL"));
  SaveRepairs::RunCoinTestSwitch(true);
  EXPECT_EQ(PrefInfo::GetCoin(), 999999);
  EXPECT_EQ(s.store().GetInt("TESTTESTLEVEL", 0), 1);
  PrefInfo::SetCoin(12);
  SaveRepairs::RunCoinTestSwitch(true);
  EXPECT_EQ(PrefInfo::GetCoin(), 12);
}

}  // namespace
