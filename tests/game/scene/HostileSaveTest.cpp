// The shipped game over a save that holds values the game never writes: an edited file, or one
// from another version. It must come up, play and save sensible values.
#include <gtest/gtest.h>

#include <limits>

#include "ShippedGame.h"
#include "game/progress/PrefInfo.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

TEST(HostileSave, CountsAtTheIntExtremesStillGiveAHomeScreenAndAWinThatPays) {
  ShippedGame game;
  const int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  auto& saved = game.store.store();
  for (int mode = 0; mode <= 5; ++mode) saved.SetInt(PrefInfo::TotalUnlockedLevelKey(mode), lowest);
  saved.SetInt(PrefInfo::CoinKey, highest);
  saved.SetInt("Gem", lowest);
  saved.SetString(PrefInfo::HeartKey, "many");  // a kind this key never holds
  saved.SetFloat(PrefInfo::RoundKey(1, 0), 1e30f);
  game.Load();
  for (int i = 0; i < 120; ++i) game.engine.Frame(1.0f / 60);

  ShippedRoundPlay play(game, "Level 1/round 0", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(30);
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  for (int i = 0; i < 300; ++i) game.engine.Frame(1.0f / 60);
  EXPECT_GT(PrefInfo::GetCoin(), 0) << "a win on a full wallet wrapped it to a debt";
  EXPECT_GE(PrefInfo::GetTotalUnlockedLevel(0), 1);
}

}  // namespace
