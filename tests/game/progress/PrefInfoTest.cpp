/*
 * Pins down the save format behind PrefInfo: the key names, the defaults, and what comes back when
 * a stored value is odd. Tests write through PrefInfo and read the raw store, or put raw values in
 * the store and read through PrefInfo, so a mistake shared by a setter and its getter still shows.
 * Each works on its own TempStore, and those that need the current time also install a fake clock.
 * Changing an expected key or text here means that existing saves are no longer read.
 */
#include <gtest/gtest.h>
#include <limits>

#include "../GameTestSupport.h"
#include "engine/core/Log.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

TEST(PrefInfo, KeysAreSpelledAsSavedGamesHaveThem) {
  test::TempStore s;
  // Level comes first, then the mode, whose number becomes a name in most keys: 0 Block, 1 Pipe, 2
  // Tower, 3 Goblin, 4 Sword, 5 IQ. The record is the stars followed by the unlocked digit, here
  // 31.
  PrefInfo::SetLevelStats(12, 0, 3, true);
  // Two similar keys come from these calls. The current round is Round_12_0, with the mode as a
  // number, while a finished round is Round12_Block_2, with the mode's name and no underscore
  // after Round.
  PrefInfo::SetRound(12, 0, 1);
  PrefInfo::SetRoundFinished(12, 0, 2, true);
  PrefInfo::SetTotalUnlockedLevel(4, 5);
  PrefInfo::SetRound(5, 0, 2);
  PrefInfo::SetRoundFinished(5, 0, 0, true);
  PrefInfo::SetHint(8, 5, true);
  // The item comes first in the call but last in the key, Lock_0_3.
  PrefInfo::SetUnlocked(3, true, 0);
  PrefInfo::SetItemStatus(4, true);
  PrefInfo::SetCurrentSkin(2, 1);
  PrefInfo::SetTotalStar(9, 2);
  PrefInfo::SetTotalLevel(70, 1);
  PrefInfo::IncreasePlayTime(3, "Tower");
  PrefInfo::SetName("Ada");
  PrefInfo::SetCoin(120);
  PrefInfo::SetGem(7);
  PrefInfo::SetHeart(3);
  PrefInfo::SetKey(2);
  PrefInfo::SetIQ(101.5f);
  PrefInfo::SetEnergy(4);
  PrefInfo::SetSpin(6);
  PrefInfo::SetSensitivity(0.75f);
  PrefInfo::SetLastDieTime(qm::DateTime::Make(2026, 3, 2, 10, 0, 0));
  struct Case {
    const char* key;
    int intValue;  // -1: a string key, -2: a float key
    const char* text;
  };
  const Case cases[] = {
      {"Stats_12_Block", -1, "31"}, {"Round_12_0", 1, nullptr},         {"Round12_Block_2", 1, nullptr},
      {"TotalUnlockedLevel_IQ", 4, nullptr}, {"Round_5_0", 2, nullptr}, {"Round5_Block_0", 1, nullptr},
      {"Hint8_IQ", 1, nullptr},     {"Lock_0_3", 1, nullptr},           {"Equipment_4", 1, nullptr},
      {"Skin1", 2, nullptr},        {"TotalStar_Tower", 9, nullptr},    {"TotalLevel_Pipe", 70, nullptr},
      {"PlayTimeTower", 3, nullptr}, {"PlayerName", -1, "Ada"},
      // The plain keys: a misspelt one orphans a player's coins, keys, gems or IQ on update.
      {"Coin", 120, nullptr},       {"Gem", 7, nullptr},                {"Heart", 3, nullptr},
      {"Key", 2, nullptr},          {"Energy", 4, nullptr},             {"Spin", 6, nullptr},
      {"IQ", -2, "101.5"},          {"Sensitivity", -2, "0.75"},        {"LastDieTime", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Asked first because a row with neither number nor text, LastDieTime, is checked for presence
    // alone.
    ASSERT_TRUE(s.store().HasKey(c.key));
    if (c.intValue >= 0) {
      // No row expects -99, so a fallback can't pass for a stored value.
      EXPECT_EQ(s.store().GetInt(c.key, -99), c.intValue);
    } else if (c.intValue == -2) {
      EXPECT_FLOAT_EQ(s.store().GetFloat(c.key, -99), std::stof(c.text));
    } else if (c.text) {
      EXPECT_EQ(s.store().GetString(c.key, "?"), c.text);
    }
  }
  EXPECT_EQ(PrefInfo::LevelStatsKey(3, 4), "Stats_3_Sword");
  EXPECT_EQ(PrefInfo::TotalUnlockedLevelKey(3), "TotalUnlockedLevel_Goblin");
}

TEST(PrefInfo, FreshInstallationReadsTheDefaultsWithoutWritingThem) {
  test::TempStore s;
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_EQ(PrefInfo::GetGem(), 0);
  EXPECT_EQ(PrefInfo::GetHeart(), 5);
  EXPECT_EQ(PrefInfo::GetKey(), 0);
  EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), 85.0f);
  EXPECT_EQ(PrefInfo::GetEnergy(), 3);
  EXPECT_EQ(PrefInfo::GetName(), "You");
  EXPECT_FLOAT_EQ(PrefInfo::GetSensitivity(), 0.5f);
  // Without any save the first level of each mode is unlocked with no stars, 01, and the second is
  // locked, 00.
  for (int mode = 0; mode < 6; ++mode) {
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(mode), 1) << mode;
    EXPECT_EQ(PrefInfo::GetTotalLevel(mode), 1) << mode;
    EXPECT_EQ(PrefInfo::GetLevelStats(1, mode), "01") << mode;
    EXPECT_EQ(PrefInfo::GetLevelStats(2, mode), "00") << mode;
    EXPECT_EQ(PrefInfo::GetLevelStar(1, mode), 0) << mode;
  }
  EXPECT_EQ(PrefInfo::GetRound(7, 0), 0);
  EXPECT_EQ(PrefInfo::GetMaxRound(7, 0), 0);
  EXPECT_EQ(PrefInfo::GetRate(), 0);
  // This has to follow the reads above: it shows that returning a default leaves the store
  // untouched.
  for (const char* key : {"Coin", "Heart", "IQ", "Energy", "TotalUnlockedLevel_Block", "Stats_1_Block", "LastDieTime"})
    EXPECT_FALSE(s.store().HasKey(key)) << key;
}

TEST(PrefInfo, MaxRoundCountsTheLeadingWonRounds) {
  struct Case {
    std::vector<int> won;
    int expected;
  };
  // Counting starts at round 0 and stops at the first gap: with 0, 1 and 3 won the answer is 2,
  // and with 1 and 2 won it is 0. Seven won rounds still give 6, the upper limit.
  const Case cases[] = {
      {{}, 0}, {{0}, 1}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{0, 1, 2, 3, 4, 5}, 6}, {{0, 1, 2, 3, 4, 5, 6}, 6},
  };
  for (const Case& c : cases) {
    // A new store for each row, otherwise rounds won in one row would count in the next.
    test::TempStore s;
    for (int r : c.won) PrefInfo::SetRoundFinished(9, 0, r, true);
    EXPECT_EQ(PrefInfo::GetMaxRound(9, 0), c.expected) << ::testing::PrintToString(c.won);
  }
}

TEST(PrefInfo, FlagsReadExactOneOrAnyNonZeroAsTheirKeyDemands) {
  test::TempStore s;
  // The value 2 tells the two readings apart: Round and Hint flags are set only by exactly 1, Lock
  // and Equipment flags by anything but 0.
  s.store().SetInt("Round4_Block_1", 2);
  s.store().SetInt("Hint4_IQ", 2);
  s.store().SetInt("Lock_0_7", 2);
  s.store().SetInt("Equipment_7", 2);
  EXPECT_FALSE(PrefInfo::IsRoundFinished(4, 0, 1));
  EXPECT_FALSE(PrefInfo::IsHint(4, 5));
  EXPECT_TRUE(PrefInfo::IsUnlocked(7, 0));
  EXPECT_TRUE(PrefInfo::GetItemStatus(7));
  EXPECT_TRUE(PrefInfo::IsUnlocked(0, 3)) << "skin 0 is always owned";
  EXPECT_TRUE(PrefInfo::GetItemStatus(0)) << "equipment 0 is always owned";
  EXPECT_FALSE(PrefInfo::IsUnlocked(8, 0));
  PrefInfo::SetHint(4, 5, false);
  EXPECT_EQ(s.store().GetInt("Hint4_IQ", -1), 0);
}

TEST(PrefInfo, LivesAndEnergyNeverReadNegative) {
  test::TempStore s;
  // Only the value read back is checked, so the limit at 0 may sit in the setter or the getter.
  PrefInfo::SetHeart(-3);
  PrefInfo::SetEnergy(-1);
  EXPECT_EQ(PrefInfo::GetHeart(), 0);
  EXPECT_EQ(PrefInfo::GetEnergy(), 0);
}

TEST(PrefInfo, BalancesAddToWhatIsStored) {
  test::TempStore s;
  PrefInfo::SetCoin(40);
  PrefInfo::AddCoin(-45);
  EXPECT_EQ(PrefInfo::GetCoin(), -5) << "no clamping";
  PrefInfo::AddGem(3);
  PrefInfo::AddGem(4);
  EXPECT_EQ(PrefInfo::GetGem(), 7);
}

TEST(PrefInfo, LevelRecordIsStarsThenTheUnlockedDigit) {
  test::TempStore s;
  PrefInfo::SetLevelStats(4, 2, 0, true);
  EXPECT_EQ(PrefInfo::GetLevelStats(4, 2), "01");
  // The whole record is replaced: writing false takes back the unlocked digit set just before,
  // giving 30.
  PrefInfo::SetLevelStats(4, 2, 3, false);
  EXPECT_EQ(PrefInfo::GetLevelStats(4, 2), "30");
  EXPECT_EQ(PrefInfo::GetLevelStar(4, 2), 3);
  s.store().SetString("Stats_5_Tower", "x1");
  EXPECT_EQ(PrefInfo::GetLevelStar(5, 2), 0) << "a record that is not a digit reads as never completed";
}

TEST(PrefInfo, LastDieTimeIsWrittenInOneFormAndOtherTextReadsAsNow) {
  test::TempStore s;
  // With the time held still, a value that reads as now can be compared for equality.
  qm::FakeClock clock(test::Morning());
  EXPECT_EQ(PrefInfo::GetLastDieTime(), test::Morning()) << "missing reads as now";
  const qm::DateTime died = qm::DateTime::Make(2026, 2, 28, 23, 5, 9);
  PrefInfo::SetLastDieTime(died);
  // Fields are padded with zeros and milliseconds are always written, so one moment has one
  // spelling.
  EXPECT_EQ(s.store().GetString("LastDieTime", ""), "2026-02-28T23:05:09.000");
  EXPECT_EQ(PrefInfo::GetLastDieTime(), died);

  // Written by an older version in a device culture's own words.
  for (const char* old : {"2/28/2026 11:05:09 PM", "28.02.2026 23:05:09", ""}) {
    // The older texts name the same moment as died, yet they are not interpreted: the answer is
    // the present time, with a log entry that names the key.
    s.store().SetString("LastDieTime", old);
    qm::LogCapture log;
    EXPECT_EQ(PrefInfo::GetLastDieTime(), test::Morning()) << old;
    EXPECT_TRUE(log.Contains("LastDieTime")) << old;
  }
  PrefInfo::DeleteLastDieTime();
  EXPECT_FALSE(PrefInfo::HasLastDieTime());
}

}  // namespace

namespace {

// A save edited by hand or written by another version may hold any int; the game's own sums
// and "- 1"s on what it reads must never leave the int range (the sanitizer build aborts on it).
TEST(PrefInfo, CountsAtTheIntExtremesReadBackInsideTheGamesRanges) {
  test::TempStore s;
  const int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  for (int mode = 0; mode <= 5; ++mode) {
    s.store().SetInt(PrefInfo::TotalUnlockedLevelKey(mode), lowest);
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(mode), 1) << "levels count from 1";
    s.store().SetInt(PrefInfo::TotalUnlockedLevelKey(mode), highest);
    // The getter has to return less than the int maximum, or the + 1 in this very line would
    // overflow.
    EXPECT_GT(PrefInfo::GetTotalUnlockedLevel(mode) + 1, PrefInfo::GetTotalUnlockedLevel(mode));
  }
  s.store().SetInt(PrefInfo::RoundKey(3, 0), lowest);
  EXPECT_EQ(PrefInfo::GetRound(3, 0), 0);

  s.store().SetInt(PrefInfo::CoinKey, highest);
  // With a 32-bit int the plain sum would wrap to -2. The test compares with whatever limit comes
  // back and not with a fixed number, so the cap may change as long as it stays positive.
  PrefInfo::AddCoin(highest);
  const int rich = PrefInfo::GetCoin();
  EXPECT_GT(rich, 0) << "adding to a full wallet never wraps to a debt";
  PrefInfo::AddCoin(30);
  EXPECT_EQ(PrefInfo::GetCoin(), rich);
  // Being at the cap must not swallow spending: the full 30 is taken off.
  PrefInfo::AddCoin(-30);
  EXPECT_EQ(PrefInfo::GetCoin(), rich - 30);
  s.store().SetInt(PrefInfo::CoinKey, lowest);
  // The same at the other end: twice the lowest int would wrap to 0 and wipe out the debt.
  PrefInfo::AddCoin(lowest);
  EXPECT_LT(PrefInfo::GetCoin(), 0);
  s.store().SetInt("Gem", highest);
  PrefInfo::AddGem(highest);
  EXPECT_GT(PrefInfo::GetGem(), 0);
  s.store().SetInt("PlayTimeX", highest);
  // Any mode name is accepted, and it is simply appended to PlayTime to form the key.
  PrefInfo::IncreasePlayTime(highest, "X");
  EXPECT_GT(PrefInfo::GetPlayTime("X"), 0);
}

}  // namespace
