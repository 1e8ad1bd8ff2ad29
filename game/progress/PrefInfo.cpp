/*
 * Turns calls about the player's progress into reads and writes of the default key-value store,
 * building per-level, per-mode and per-item keys from their numbers at each call. Setters of
 * counts store the number as given; limits, where a count has them, are applied when it is read or
 * added to. A getter and its setter must arrive at the same key, either through a shared builder
 * or constant or by repeating the same literal. Missing keys need no set-up step, because each
 * getter carries its own default.
 */
#include "game/progress/PrefInfo.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameMode.h"
#include "game/progress/HeartManager.h"

namespace quill {
namespace {
// Nothing here keeps a reference to the store; each access asks for the default one again.
qm::KeyValueStore& Store() { return qm::KeyValueStore::Default(); }
std::string N(int v) { return std::to_string(v); }
int Flag(bool b) { return b ? 1 : 0; }
}  // namespace

const char* const PrefInfo::LastDieTimeKey = "LastDieTime";
const char* const PrefInfo::HeartKey = "Heart";
const char* const PrefInfo::CoinKey = "Coin";

// What a save holds is any int (an edited file, another version's save): the game's sums and
// "- 1"s on these counts must stay inside the int range, so reads and additions keep to the
// ranges the game itself ever writes.
int PrefInfo::ClampBalance(int64_t value) {
  // The parameter is 64 bits wide so that a sum can be formed before it is limited: 1000000000 +
  // 2000000000 does not fit an int, but arrives here intact and comes back as 1000000000.
  return static_cast<int>(std::clamp<int64_t>(value, -int64_t{MaxBalance}, MaxBalance));
}
// Zero and negative values become 1 and 250000 becomes 100000, so a caller can add 1 to a level or
// loop up to it without overflow.
int PrefInfo::ClampLevel(int value) { return std::clamp(value, 1, MaxLevelNumber); }

std::string PrefInfo::ModeName(int mode) { return GameModeName(mode); }
// Level 3 of mode 0 gives "Stats_3_Block".
std::string PrefInfo::LevelStatsKey(int level, int mode) { return "Stats_" + N(level) + "_" + ModeName(mode); }
// The position key spells the mode as its digits, unlike every other per-mode key.
std::string PrefInfo::RoundKey(int level, int mode) { return "Round_" + N(level) + "_" + N(mode); }
// With no underscore after "Round", these flags stay apart from the position keys: round 2 of
// level 3 in mode 0 is "Round3_Block_2", while the position of that level is "Round_3_0".
std::string PrefInfo::RoundFinishedKey(int level, int mode, int round) {
  return "Round" + N(level) + "_" + ModeName(mode) + "_" + N(round);
}
std::string PrefInfo::TotalUnlockedLevelKey(int mode) { return "TotalUnlockedLevel_" + ModeName(mode); }
std::string PrefInfo::HintKey(int level, int mode) { return "Hint" + N(level) + "_" + ModeName(mode); }
// The level number directly after "Key" keeps these records apart from the plain "Key" balance.
std::string PrefInfo::CollectedKeyKey(int level, int mode, int round) {
  return "Key" + N(level) + "_" + ModeName(mode) + "_" + N(round);
}

int PrefInfo::GetCoin() { return ClampBalance(Store().GetInt(CoinKey, 0)); }
void PrefInfo::SetCoin(int total) { Store().SetInt(CoinKey, total); }
// One operand is widened first so the addition itself cannot overflow. A negative amount subtracts
// and does not stop at zero: 30 plus -50 stores -20.
void PrefInfo::AddCoin(int total) { SetCoin(ClampBalance(int64_t{GetCoin()} + total)); }
int PrefInfo::GetGem() { return ClampBalance(Store().GetInt("Gem", 0)); }
void PrefInfo::SetGem(int c) { Store().SetInt("Gem", c); }
void PrefInfo::AddGem(int c) { SetGem(ClampBalance(int64_t{GetGem()} + c)); }

// A save without the key starts with full hearts and a negative count reads as 0, but a count
// above MAX_HEART is returned as stored.
int PrefInfo::GetHeart() { return std::max(0, Store().GetInt(HeartKey, HeartManager::MAX_HEART)); }
void PrefInfo::SetHeart(int c) { Store().SetInt(HeartKey, c); }

// Written in one form whatever the device's language, so a change of region between two runs
// cannot make the clock unreadable. Text in any other form (an older save) reads as now.
qm::DateTime PrefInfo::GetLastDieTime() {
  // A missing time also reads as now, so the result alone cannot tell "never set" from "just set";
  // HasLastDieTime can.
  if (!Store().HasKey(LastDieTimeKey)) return qm::Clock::Now();
  std::string text = Store().GetString(LastDieTimeKey, "");
  // Unreadable text is left in the store, so the warning comes back on each read until the time is
  // set again or deleted.
  if (auto t = qm::DateTime::ParseIso(text)) return *t;
  qm::Log::Warn("PrefInfo: LastDieTime \"" + text + "\" is not a date-time this game reads; the lives clock restarts now");
  return qm::Clock::Now();
}
// The form written here must stay one that ParseIso accepts, or GetLastDieTime falls back to the
// current time.
void PrefInfo::SetLastDieTime(qm::DateTime time) { Store().SetString(LastDieTimeKey, time.ToIsoString()); }
bool PrefInfo::HasLastDieTime() { return Store().HasKey(LastDieTimeKey); }
void PrefInfo::DeleteLastDieTime() { Store().DeleteKey(LastDieTimeKey); }

int PrefInfo::GetKey() { return ClampBalance(Store().GetInt("Key", 0)); }
void PrefInfo::SetKey(int key) { Store().SetInt("Key", key); }
float PrefInfo::GetIQ() { return Store().GetFloat("IQ", 85.0f); }
void PrefInfo::SetIQ(float c) { Store().SetFloat("IQ", c); }
int PrefInfo::GetEnergy() { return std::max(0, Store().GetInt("Energy", 3)); }
void PrefInfo::SetEnergy(int c) { Store().SetInt("Energy", c); }
// Returned exactly as stored, negative values included, unlike hearts and energy.
int PrefInfo::GetSpin() { return Store().GetInt("Spin", 0); }
void PrefInfo::SetSpin(int c) { Store().SetInt("Spin", c); }
std::string PrefInfo::GetName() { return Store().GetString("PlayerName", "You"); }
void PrefInfo::SetName(const std::string& name) { Store().SetString("PlayerName", name); }
float PrefInfo::GetSensitivity() { return Store().GetFloat("Sensitivity", 0.5f); }
void PrefInfo::SetSensitivity(float total) { Store().SetFloat("Sensitivity", total); }

// The id is appended without a separator, so an empty id uses the plain "PlayTime" key.
int PrefInfo::GetPlayTime(const std::string& id) { return ClampBalance(Store().GetInt("PlayTime" + id, 0)); }
void PrefInfo::SetPlayTime(int c, const std::string& id) { Store().SetInt("PlayTime" + id, c); }
void PrefInfo::IncreasePlayTime(int am, const std::string& id) {
  SetPlayTime(ClampBalance(int64_t{GetPlayTime(id)} + am), id);
}

// The starting equipment and skin (id 0) are always owned.
bool PrefInfo::GetItemStatus(int id) { return id == 0 || Store().GetInt("Equipment_" + N(id), 0) != 0; }
void PrefInfo::SetItemStatus(int id, bool status) { Store().SetInt("Equipment_" + N(id), Flag(status)); }
int PrefInfo::GetCurrentSkin(int type) { return Store().GetInt("Skin" + N(type), 0); }
void PrefInfo::SetCurrentSkin(int c, int type) { Store().SetInt("Skin" + N(type), c); }
// The key puts the type before the id, the reverse of the parameters: IsUnlocked(4, 2) reads
// "Lock_2_4".
bool PrefInfo::IsUnlocked(int id, int type) {
  return id == 0 || Store().GetInt("Lock_" + N(type) + "_" + N(id), 0) != 0;
}
void PrefInfo::SetUnlocked(int id, bool active, int type) { Store().SetInt("Lock_" + N(type) + "_" + N(id), Flag(active)); }

// The default of 1 leaves the first level open on a new save, and the limits bound loops that run
// up to this count, such as the one in RunIQTest.
int PrefInfo::GetTotalUnlockedLevel(int mode) { return ClampLevel(Store().GetInt(TotalUnlockedLevelKey(mode), 1)); }
void PrefInfo::SetTotalUnlockedLevel(int total, int mode) { Store().SetInt(TotalUnlockedLevelKey(mode), total); }
int PrefInfo::GetTotalStar(int mode) { return Store().GetInt("TotalStar_" + ModeName(mode), 0); }
void PrefInfo::SetTotalStar(int totalStar, int mode) { Store().SetInt("TotalStar_" + ModeName(mode), totalStar); }
int PrefInfo::GetTotalLevel(int mode) { return ClampLevel(Store().GetInt("TotalLevel_" + ModeName(mode), 1)); }
void PrefInfo::SetTotalLevel(int total, int mode) { Store().SetInt("TotalLevel_" + ModeName(mode), total); }

std::string PrefInfo::GetLevelStats(int level, int mode) {
  // Without a record, level 1 reads as no stars but unlocked, and other levels as no stars and
  // locked.
  return Store().GetString(LevelStatsKey(level, mode), level == 1 ? "01" : "00");
}
void PrefInfo::SetLevelStats(int level, int mode, int totalStar, bool isUnlocked) {
  // The star count must be a single digit, because GetLevelStar looks only at the first character:
  // 3 and true give "31", but 12 would give "121" and read back as 1 star.
  Store().SetString(LevelStatsKey(level, mode), N(totalStar) + N(Flag(isUnlocked)));
}
// Only the first character counts; a record that does not start with a digit (never written
// by the game) reads as never completed rather than as garbage.
int PrefInfo::GetLevelStar(int level, int mode) {
  std::string stats = GetLevelStats(level, mode);
  if (stats.empty() || stats[0] < '0' || stats[0] > '9') return 0;
  return stats[0] - '0';
}

// Only negative values are corrected; the result is not checked against the number of rounds the
// mission has.
int PrefInfo::GetRound(int level, int mode) { return std::max(0, Store().GetInt(RoundKey(level, mode), 0)); }
void PrefInfo::SetRound(int level, int mode, int round) { Store().SetInt(RoundKey(level, mode), round); }
bool PrefInfo::IsRoundFinished(int level, int mode, int round) {
  return Store().GetInt(RoundFinishedKey(level, mode, round), 0) == 1;
}
void PrefInfo::SetRoundFinished(int level, int mode, int round, bool active) {
  Store().SetInt(RoundFinishedKey(level, mode, round), Flag(active));
}
int PrefInfo::GetMaxRound(int level, int mode) {
  // Finds the first gap, not the highest finished round: with rounds 0, 1 and 3 finished the
  // result is 2. A mission never played gives 0, and 6 means that rounds 0 to 5 are all finished.
  for (int r = 0; r <= 5; ++r)
    if (!IsRoundFinished(level, mode, r)) return r;
  return 6;
}

bool PrefInfo::IsHint(int level, int mode) { return Store().GetInt(HintKey(level, mode), 0) == 1; }
void PrefInfo::SetHint(int level, int mode, bool active) { Store().SetInt(HintKey(level, mode), Flag(active)); }

int PrefInfo::GetRate() { return Store().GetInt("Rate", 0); }
void PrefInfo::SetRate(int value) { Store().SetInt("Rate", value); }
bool PrefInfo::IsKeyCollected(int level, int mode, int round) { return Store().GetInt(CollectedKeyKey(level, mode, round), 0) == 1; }
void PrefInfo::SetKeyCollected(int level, int mode, int round) { Store().SetInt(CollectedKeyKey(level, mode, round), 1); }
bool PrefInfo::IsLowSettings() { return Store().GetInt("LowSettings", 0) == 1; }
void PrefInfo::SetLowSettings(bool active) { Store().SetInt("LowSettings", Flag(active)); }

// The three markers below default to 0, which is what lets each step in SaveRepairs run on a save
// that has no marker yet.
int PrefInfo::GetCheckBug() { return Store().GetInt("CheckBug", 0); }
void PrefInfo::SetCheckBug(int value) { Store().SetInt("CheckBug", value); }
int PrefInfo::GetIQTest() { return Store().GetInt("IQTest", 0); }
void PrefInfo::SetIQTest(int value) { Store().SetInt("IQTest", value); }
int PrefInfo::GetTestLevelFlag() { return Store().GetInt("TESTTESTLEVEL", 0); }
void PrefInfo::SetTestLevelFlag(int value) { Store().SetInt("TESTTESTLEVEL", value); }

}  // namespace quill
