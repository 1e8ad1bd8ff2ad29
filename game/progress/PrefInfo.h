#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace quill {

// The one place that knows how the player's progress is laid out in the key-value store.
// Stateless: every call reads or writes the store at once; a missing key reads as its default
// and a read never writes the default back. Saved games depend on every key spelling here.
class PrefInfo {
 public:
  // Balances.
  static int GetCoin();
  static void SetCoin(int total);
  static void AddCoin(int total);
  static int GetGem();
  static void SetGem(int c);
  static void AddGem(int c);

  // Lives and their refill clock.
  static int GetHeart();
  static void SetHeart(int c);
  static qm::DateTime GetLastDieTime();
  static void SetLastDieTime(qm::DateTime time);
  static bool HasLastDieTime();
  static void DeleteLastDieTime();

  static int GetKey();
  static void SetKey(int key);
  static float GetIQ();
  static void SetIQ(float c);
  static int GetEnergy();
  static void SetEnergy(int c);
  static int GetSpin();
  static void SetSpin(int c);
  static std::string GetName();
  static void SetName(const std::string& name);
  static float GetSensitivity();
  static void SetSensitivity(float total);

  static int GetPlayTime(const std::string& id);
  static void SetPlayTime(int c, const std::string& id);
  static void IncreasePlayTime(int am, const std::string& id);

  static bool GetItemStatus(int id);
  static void SetItemStatus(int id, bool status);
  static int GetCurrentSkin(int type);
  static void SetCurrentSkin(int c, int type);
  static bool IsUnlocked(int id, int type);
  static void SetUnlocked(int id, bool active, int type);

  // Per mode; `mode` is 0–5.
  static int GetTotalUnlockedLevel(int mode);
  static void SetTotalUnlockedLevel(int total, int mode);
  static int GetTotalStar(int mode);
  static void SetTotalStar(int totalStar, int mode);
  static int GetTotalLevel(int mode);
  static void SetTotalLevel(int total, int mode);

  // The level record: stars then the unlocked digit ("31"). `level` is 1-based (the mission
  // number in mode 0).
  static std::string GetLevelStats(int level, int mode);
  static void SetLevelStats(int level, int mode, int totalStar, bool isUnlocked);
  // The record's star digit; 0 means never completed.
  static int GetLevelStar(int level, int mode);

  // Rounds of a normal-mode mission.
  static int GetRound(int level, int mode);
  static void SetRound(int level, int mode, int round);
  static bool IsRoundFinished(int level, int mode, int round);
  static void SetRoundFinished(int level, int mode, int round, bool active);
  static int GetMaxRound(int level, int mode);

  static bool IsHint(int level, int mode);
  static void SetHint(int level, int mode, bool active);

  // Keys that other screens own but that live in the same store.
  static int GetRate();
  static void SetRate(int value);
  // The key item of round `round` of level `level` has been collected (the items' record).
  static bool IsKeyCollected(int level, int mode, int round);
  static void SetKeyCollected(int level, int mode, int round);
  static bool IsLowSettings();
  static void SetLowSettings(bool active);

  // Markers of the one-time start-up repairs and of the coin test switch.
  static int GetCheckBug();
  static void SetCheckBug(int value);
  static int GetIQTest();
  static void SetIQTest(int value);
  static int GetTestLevelFlag();
  static void SetTestLevelFlag(int value);

  // The ranges that counts read from the save are kept to (a balance also after an addition):
  // a balance within ±MaxBalance, so that any two add up inside the int range.
  static constexpr int MaxBalance = 1000000000;
  static constexpr int MaxLevelNumber = 100000;
  static int ClampBalance(int64_t value);
  static int ClampLevel(int value);

  // Key spellings, exposed so tests and tools can name the exact stored keys.
  static std::string ModeName(int mode);
  static std::string LevelStatsKey(int level, int mode);
  static std::string RoundKey(int level, int mode);
  static std::string RoundFinishedKey(int level, int mode, int round);
  static std::string TotalUnlockedLevelKey(int mode);
  static std::string HintKey(int level, int mode);
  static std::string CollectedKeyKey(int level, int mode, int round);
  static const char* const LastDieTimeKey;
  static const char* const HeartKey;
  static const char* const CoinKey;
};

}  // namespace quill
