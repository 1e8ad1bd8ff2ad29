/*
 * Plays shipped rounds and checks how a weight chest fills, wins and loses, and how the round's
 * top steers the camera. Most tests build a StraightShaft and call Start(), which begins play and
 * finds the current GoldMap and its chest. They then move time on, either with Player().Step()
 * until the play stops or with PlayUntil() to a chosen moment, and read the verdict, the chest's
 * count and its text. Coins and the round are reached through shared statics, so they are looked
 * up only once play has started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/modes/Gold.h"
#include "game/modes/GoldMap.h"
#include "game/modes/DragToStamp.h"
#include "game/modes/GoldSpawner.h"
#include "game/ui/GameUI.h"
#include "game/modes/WeightChest.h"
#include "tests/game/scene/ShippedGame.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

// The activeInHierarchy filter leaves out coins that sit switched off under the pool, so the size
// is the number of coins in play. With no pool the list is empty.
std::vector<Gold*> CoinsInPlay() {
  std::vector<Gold*> coins;
  if (GoldSpawner* pool = GoldSpawner::Instance)
    for (Gold* g : pool->gameObject->GetComponentsInChildren<Gold>(true))
      if (g->gameObject->activeInHierarchy()) coins.push_back(g);
  return coins;
}

// The straight shaft of mission 23: fifteen coins in a pocket, the chest below.
struct StraightShaft {
  StraightShaft(ShippedRoundPlay::Input input) : play(game, "Level 23/round 0", input) {}
  ::testing::AssertionResult Start() {
    // A failed start is handed back as it is, so the caller's ASSERT_TRUE prints the original
    // reason.
    auto started = play.Start();
    if (!started) return started;
    play.PlayUntil(0.2f);
    // Read only after play has run to 0.2. Once Start() succeeds, a test may use round and
    // round->chest without checking them again.
    round = GoldMap::Current();
    if (!round || !round->chest) return ::testing::AssertionFailure() << "no gold round with a chest";
    return ::testing::AssertionSuccess();
  }
  // Must stay above play: members are built in declaration order, and play's constructor is given
  // game.
  ShippedGame game;
  ShippedRoundPlay play;
  // Null until Start() has found the round.
  GoldMap* round = nullptr;
};

TEST(GoldRound, TheDugShaftFillsTheChestFromNothingAndWinsOnTheLastCoin) {
  StraightShaft shaft(ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(shaft.Start());
  WeightChest* chest = shaft.round->chest.get();
  // The need equals the number of coins in play, so this win takes every one of the fifteen.
  EXPECT_EQ(chest->require, 15);
  EXPECT_EQ(CoinsInPlay().size(), 15u);
  ASSERT_TRUE(chest->percentText);
  EXPECT_EQ(chest->percentText->text, "0%");
  // Taken before the first step, as the height of an empty chest to compare with at the end.
  const float emptyHeight = chest->transform->localPosition.y;
  // Step() does all the work and returns false once the play is over, so the body is empty.
  while (shaft.play.Player().Step()) {
  }
  EXPECT_EQ(shaft.play.Player().verdict(), Solution::Verdict::Win);
  EXPECT_EQ(chest->count, 15);
  EXPECT_EQ(chest->percentText->text, "100%");
  EXPECT_LT(chest->transform->localPosition.y, emptyHeight) << "a full chest has sunk";
}

TEST(GoldRound, UndugDirtHoldsTheGoldAndNothingIsDecided) {
  StraightShaft shaft(ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(shaft.Start());
  // Long enough for loose coins to have fallen. With idle input nothing is dug, so both the
  // verdict and the count must stay as they began.
  shaft.play.PlayUntil(8);
  EXPECT_EQ(shaft.play.Player().verdict(), Solution::Verdict::None);
  EXPECT_EQ(shaft.round->chest->count, 0);
}

// Coins that leave play no longer hold the round up: the chest wins with what is left.
TEST(GoldRound, TwoCoinsLostOnTheWayStillLetTheRestWinTheRound) {
  StraightShaft shaft(ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(shaft.Start());
  std::vector<Gold*> coins = CoinsInPlay();
  ASSERT_GE(coins.size(), 2u);
  // Both coins go before the first step, so the need must fall at once from 15 to 13, with no
  // frame run in between.
  coins[0]->Destroy();
  coins[1]->Destroy();
  EXPECT_EQ(shaft.round->chest->require, 13);
  while (shaft.play.Player().Step()) {
  }
  EXPECT_EQ(shaft.play.Player().verdict(), Solution::Verdict::Win);
  EXPECT_EQ(shaft.round->chest->count, 13);
}

TEST(GoldRound, TheChestShowsTheIntegerPartOfItsFillAndFinishesAtTheNeed) {
  StraightShaft shaft(ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(shaft.Start());
  WeightChest* chest = shaft.round->chest.get();
  // Two gold spots of 15 and a nugget spawner of 15.
  chest->require = 45;
  // The need was written straight into the field, so the text is worked out again by hand before
  // it is read.
  chest->UpdatePercent();
  EXPECT_EQ(chest->percentText->text, "0%");
  // 23 of 45 is 51.1 percent, which is shown as 51.
  for (int i = 0; i < 23; ++i) chest->Collect();
  EXPECT_EQ(chest->percentText->text, "51%");
  // 23 + 21 = 44, one short of the need. The next Collect() is the 45th and must finish the round
  // by itself.
  for (int i = 0; i < 21; ++i) chest->Collect();
  EXPECT_FALSE(shaft.round->isFinished);
  chest->Collect();
  EXPECT_TRUE(shaft.round->isFinished);
  EXPECT_EQ(chest->percentText->text, "100%");
}

TEST(GoldRound, TheFourthCoinCutByABladeLosesTheLevel) {
  ShippedGame game;
  // StraightShaft is tied to mission 23, so this test builds its own game and play, in that order.
  ShippedRoundPlay play(game, "Level 24/round 0", ShippedRoundPlay::Input::LosingMove);
  ASSERT_TRUE(play.Start());
  while (play.Player().Step()) {
  }
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
}

TEST(GoldRound, ABombBlastOnTheChestKillsItAndLoses) {
  StraightShaft shaft(ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(shaft.Start());
  WeightChest* chest = shaft.round->chest.get();
  // The chest is killed by a direct call, so the test needs no bomb in the level.
  chest->Kill(chest->transform->position());
  EXPECT_TRUE(chest->isDead);
  chest->Collect();
  EXPECT_EQ(chest->count, 0) << "a dead chest takes no more coins";
  // The verdict is read only after more play, which leaves the loss time to be decided.
  shaft.play.PlayUntil(4);
  EXPECT_EQ(shaft.play.Player().verdict(), Solution::Verdict::Lose);
}

}  // namespace

namespace {

// The round's top decides the camera: the round is set up again with its top at each height.
TEST(GoldRound, TheTopOfTheRoundDecidesScrollingAndTheIntroPan) {
  struct Case {
    float top;
    bool isScrollable, isPanning;
  };
  // The three heights bracket two limits: scrolling begins somewhere above 3.5 and by 3.8, the
  // intro pan somewhere above 3.8 and by 5.
  for (const Case& c : {Case{3.5f, false, false}, Case{3.8f, true, false}, Case{5, true, true}}) {
    SCOPED_TRACE(c.top);
    StraightShaft shaft(ShippedRoundPlay::Input::Idle);
    ASSERT_TRUE(shaft.Start());
    GoldMap* round = shaft.round;
    // A child of the round, so its local y is a height in the round's own space.
    qm::GameObject* top = qm::GameObject::Create("Top", round->gameObject);
    top->transform->localPosition = {0, c.top, 0};
    round->target = top->transform;
    // Start() has already set this round up once. The flag is cleared so that the second SetUp
    // does not inherit it.
    round->didMoveCam = false;
    round->SetUp(round->level);
    EXPECT_EQ(round->scrollable, c.isScrollable);
    EXPECT_EQ(round->isHigh, c.isPanning);
    ASSERT_TRUE(GameUI::Instance && GameUI::Instance->scrollBar);
    EXPECT_EQ(GameUI::Instance->scrollBar->gameObject->activeSelf(), c.isScrollable);
    if (!c.isPanning) continue;
    float highest = 0;
    // Begins just after the 0.2 that Start() has played. The highest sample is kept because the
    // camera may have come down again by the end.
    for (float t = 0.3f; t < 6; t += 0.1f) {
      shaft.play.PlayUntil(t);
      highest = std::max(highest, round->cam->localPosition.y);
    }
    EXPECT_FALSE(round->isHigh) << "the pan reaches the top";
    EXPECT_GT(highest, 3) << "the camera went up to the gold's top";
  }
}

// After the player lets go of the scroll bar the camera waits 2 s before following the gold
// again, and a finger digging keeps it waiting.
TEST(GoldRound, LettingGoOfTheScrollBarHoldsTheFollowOffAndDiggingPausesTheCount) {
  StraightShaft shaft(ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(shaft.Start());
  GoldMap* round = shaft.round;
  qm::GameObject* top = qm::GameObject::Create("Top", round->gameObject);
  // This height gives a round that scrolls but has no intro pan, so no pan mixes with the timer.
  top->transform->localPosition = {0, 3.8f, 0};
  round->target = top->transform;
  round->didMoveCam = false;
  round->SetUp(round->level);
  ASSERT_TRUE(round->scrollable);
  round->autoScrollTimer = GoldMap::HoldOff;  // as left by a release of the bar
  ASSERT_TRUE(DragToStamp::Instance);
  // The component is switched off and its flag set by hand, which stands in for a real finger.
  DragToStamp::Instance->SetEnabled(false);
  DragToStamp::Instance->isDigging = true;  // a finger held on the dirt
  shaft.play.PlayUntil(3.5f);
  EXPECT_FLOAT_EQ(round->autoScrollTimer, GoldMap::HoldOff);
  DragToStamp::Instance->isDigging = false;
  // One second after digging stops, about half of the 2 s is left. By 6, 2.5 s have passed and the
  // count has run out.
  shaft.play.PlayUntil(4.5f);
  EXPECT_GT(round->autoScrollTimer, 0);
  EXPECT_LT(round->autoScrollTimer, GoldMap::HoldOff);
  shaft.play.PlayUntil(6);
  EXPECT_LE(round->autoScrollTimer, 0);
}

}  // namespace

namespace {

// Mission 25 places ten coins on five nuggets: the five only count once coins have struck them.
TEST(GoldRound, NuggetsTouchedByCoinsBecomeStruckCoinsAndCount) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 25/round 0", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(0.2f);
  GoldMap* round = GoldMap::Current();
  ASSERT_TRUE(round && round->chest);
  // Ten coins and five nuggets: the need includes the nuggets from the start, though they cannot
  // be collected until struck.
  EXPECT_EQ(round->chest->require, 15);
  while (play.Player().Step()) {
  }
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  EXPECT_EQ(round->chest->count, 15);
  int struck = 0;
  for (int kind : {2, 3}) struck += GoldSpawner::Instance->Count(kind);
  EXPECT_GE(struck, 5) << "each nugget became a coin of kind 2 or 3";
}

}  // namespace
