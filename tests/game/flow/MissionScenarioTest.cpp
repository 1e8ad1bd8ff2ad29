/*
 * Plays whole missions from the fixture catalogue through the game controller and checks what a
 * win, loss, skip or retry does to lives, coins, saved rounds and result screens. A test starts a
 * mission, gives a verdict on its root map, then steps the engine, because the consequences of a
 * verdict arrive after a delay. The Mission helper finds the current root and round again on each
 * call, so it follows the game as rounds change. Expected lives start from 5 and one loss leaves
 * 4.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "TestRoundMap.h"
#include "game/actors/Hero.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// The fixture missions: mission 1 has three rounds, mission 2 one.
test::GameScene::Options FixtureMissions() {
  test::GameScene::Options o;
  // Two missions and no levels in the other entries. The round counts are not set here; the
  // scenarios expect the fixture catalogue's 3 and 1.
  o.levelCounts = {2, 0, 0, 0, 0, 0};
  return o;
}

// Shortcuts to the running mission. Root gives null if no normal mission is selected, and Round
// dereferences Root, so a mission must be loaded before Round is called. A pointer from Round
// belongs to the current layout copy and should be fetched again after a retry.
struct Mission {
  explicit Mission(test::GameScene& g) : game(g) {}
  NormalLevelMap* Root() const { return dynamic_cast<NormalLevelMap*>(game.levelManager->selectedLevelMap.get()); }
  test::TestRoundMap* Round() const { return dynamic_cast<test::TestRoundMap*>(Root()->currentMap.get()); }
  void Step(float seconds) { game.engine.RunSeconds(seconds); }
  test::GameScene& game;
};

TEST(MissionScenario, RoundsAdvanceALossCostsALifeAndRetryRebuildsTheRound) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  ASSERT_EQ(game.controller->GetTotalLevel(), 4) << "the fixture catalogue: rounds 3 and 1";
  game.gameController->SetUp(1, 0, false, false);
  NormalLevelMap* root = m.Root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetRound(), 3);
  EXPECT_EQ(root->currentRound, 0);
  EXPECT_EQ(root->content->name, "map0");
  EXPECT_EQ(game.ui->shownLevel, 0);
  EXPECT_EQ(game.sound->ambience, "audio/castle.ogg");
  EXPECT_TRUE(game.HasEvent("LEVEL_0_001"));
  // Mission 1 comes first in the flat numbering, so its rounds have the indices 0, 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(root->GetRound(i)->level, i) << "flat indices of mission 1's rounds";
  EXPECT_TRUE(root->GetRound(0)->gameObject->activeSelf());
  EXPECT_FALSE(root->GetRound(1)->gameObject->activeSelf());

  // Round 0 won.
  root->SetMissionWin();
  // 0.6 seconds outlasts the win routine, which ends by moving on to the next round.
  m.Step(0.6f);
  // The position to resume at and the finished mark of a round are saved separately, so both are
  // checked.
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 1);
  EXPECT_TRUE(PrefInfo::IsRoundFinished(1, 0, 0));
  EXPECT_EQ(root->currentRound, 1);
  EXPECT_FALSE(root->GetRound(0)->gameObject->activeSelf());
  EXPECT_TRUE(root->GetRound(1)->gameObject->activeSelf());
  EXPECT_EQ(m.Round()->setUpCount, 1);
  EXPECT_EQ(game.ui->shownLevel, 1);
  EXPECT_TRUE(game.HasEvent("LEVEL_0_002"));
  EXPECT_EQ(game.master->interstitialRequests, 1);
  EXPECT_FALSE(game.gameController->isLevelDone) << "a round's win is not the mission's";

  // Lost in round 1: a life is spent at once, the lose screen a second later.
  qm::ObjectRef<qm::GameObject> oldLayout = root->content;
  // Leaves a mark on the current copy. If Retry reused this layout instead of copying the
  // template, the coin would still be hidden afterwards.
  m.Round()->gameObject->FindChild("Pieces/Coin")->SetActive(false);
  root->Lose();
  EXPECT_EQ(game.hearts->GetHeart(), 4);
  EXPECT_TRUE(game.HasEvent("LOSEHEART_LEVEL_Block_002"));
  // Neither of these may count once round 1 is lost: a second loss would bring the lives to 3, and
  // a win would move the saved round on.
  root->Lose();
  root->SetMissionWin();
  EXPECT_EQ(game.hearts->GetHeart(), 4) << "the first verdict holds";
  m.Step(1.1f);
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Fail);
  EXPECT_EQ(game.ui->resultCount, 1);
  // A loss keeps the saved position, which is why the retry begins at round 1 and not at round 0.
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 1);

  // Retry: the same level object, a fresh copy of the layout, round 1 again.
  game.gameController->Retry();
  EXPECT_EQ(m.Root(), root) << "not loaded again";
  EXPECT_EQ(root->content->name, "map1");
  EXPECT_EQ(root->currentRound, 1);
  EXPECT_TRUE(m.Round()->gameObject->FindChild("Pieces/Coin")->activeSelf()) << "the copy is fresh";
  // The count is 1 and not 2 because the round component is itself part of the new copy.
  EXPECT_EQ(m.Round()->setUpCount, 1);
  EXPECT_EQ(game.ui->shownLevel, 1);
  EXPECT_EQ(game.master->interstitialRequests, 2);
  // The old copy goes away once the engine runs, and the reference then tests false.
  m.Step(0.05f);
  EXPECT_FALSE(oldLayout) << "the old layout is destroyed";

  // Rounds 1 and 2 won: the mission is won once.
  root->SetMissionWin();
  m.Step(0.6f);
  EXPECT_EQ(root->currentRound, 2);
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 2);
  root->SetMissionWin();
  m.Step(0.6f);
  // Round 2 is the last of three, so moving on would save 3, an index with no round.
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 2) << "the position does not move past the last round";
  EXPECT_TRUE(PrefInfo::IsRoundFinished(1, 0, 2));
  EXPECT_TRUE(game.gameController->isLevelDone);
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
  // One lose screen from round 1 and one win screen now; the rounds won in between show none.
  EXPECT_EQ(game.ui->resultCount, 2);
  EXPECT_EQ(game.ui->resultCoin, 30);
  EXPECT_EQ(PrefInfo::GetLevelStats(1, 0), "31");
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 2);
  int finishes = 0;
  // Counts the event instead of looking for it, so that a mission finished twice would be noticed.
  for (auto& e : game.Events()) finishes += e == "FINISHLEVEL_001";
  EXPECT_EQ(finishes, 1);
}

TEST(MissionScenario, TheFourthDestroyedCoinLosesAndTheFifthChangesNothing) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(2, 0, false, false);
  NormalLevelMap* root = m.Root();
  ASSERT_NE(root, nullptr);
  auto* hero = root->content->GetComponentInChildren<Hero>();
  // The test connects the hero to the mission itself, so that the sad face can be read from
  // isActive.
  root->hero = hero;

  // Three coins are still allowed. The 1.5 seconds that follow are longer than the one-second wait
  // for the lose screen, so a loss taken too early would show.
  for (int i = 0; i < 3; ++i) root->DestroyCoin();
  m.Step(1.5f);
  EXPECT_FALSE(root->isFinished);
  EXPECT_FALSE(game.gameController->isLevelDone);
  EXPECT_EQ(game.hearts->GetHeart(), 5);
  EXPECT_TRUE(hero->isActive);
  root->DestroyCoin();
  EXPECT_TRUE(root->isFinished);
  EXPECT_FALSE(hero->isActive) << "the hero makes its sad face";
  EXPECT_EQ(game.hearts->GetHeart(), 4);
  // The verdict is in, so the fifth coin changes neither the total nor the lives.
  root->DestroyCoin();
  EXPECT_EQ(root->totalDestroyedCoin, 4);
  EXPECT_EQ(game.hearts->GetHeart(), 4);
  m.Step(1.1f);
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Fail);
  EXPECT_EQ(game.ui->resultCount, 1);

  // A retry starts the count again.
  game.gameController->Retry();
  EXPECT_EQ(root->totalDestroyedCoin, 0);
  EXPECT_FALSE(root->isCoinDestroyed);
}

TEST(MissionScenario, CoinSoundsComeAtMostEverySevenTenthsOfASecond) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(2, 0, false, false);
  // Counts the breaking sounds by clip and volume, leaving out other effects.
  auto breaks = [&] {
    int n = 0;
    for (auto& e : game.sound->effects) n += e.clip == "audio/coin_break.wav" && e.volume == 0.05f;
    return n;
  };
  // The first coin sounds at 0 s. The second at once and the third at 0.5 s fall within the 0.7 s
  // gap and stay silent. The fourth, at about 0.8 s, is heard, which makes two.
  m.Root()->DestroyCoin();
  m.Root()->DestroyCoin();
  m.Step(0.5f);
  m.Root()->DestroyCoin();
  EXPECT_EQ(breaks(), 1);
  m.Step(0.3f);
  m.Root()->DestroyCoin();
  EXPECT_EQ(breaks(), 2);
}

TEST(MissionScenario, ASkipGrantedDuringTheLossWinsInstead) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(2, 0, false, false);
  m.Root()->Lose();
  // The flag is set while the loss waits to show its screen. It is looked at when the wait ends,
  // turns the result into a win and is cleared, so it cannot win a later level as well.
  game.gameController->isInstantWin = true;
  m.Step(1.1f);
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
  EXPECT_FALSE(game.gameController->isInstantWin);
  EXPECT_EQ(game.hearts->GetHeart(), 4) << "the life was already spent";
}

TEST(MissionScenario, ASkipGrantedDuringTheLossOfAnEarlierRoundPassesThatRoundOnly) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(1, 0, false, false);
  NormalLevelMap* root = m.Root();
  root->Lose();
  // The same skip in round 0 of three: it ends that round, not the mission, so no result screen
  // appears and no further mission is unlocked.
  game.gameController->isInstantWin = true;
  m.Step(1.1f);
  EXPECT_TRUE(PrefInfo::IsRoundFinished(1, 0, 0));
  EXPECT_EQ(root->currentRound, 1);
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 1);
  // Round 1 must not be marked as finished by the skip that passed round 0.
  EXPECT_FALSE(PrefInfo::IsRoundFinished(1, 0, 1));
  EXPECT_FALSE(game.gameController->isLevelDone) << "the mission goes on";
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::None);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 1) << "the mission is not won";
  EXPECT_FALSE(game.gameController->isInstantWin);
  EXPECT_EQ(game.hearts->GetHeart(), 4);

  // The next round is played as any other.
  root->SetMissionWin();
  m.Step(0.6f);
  EXPECT_EQ(root->currentRound, 2);
}

TEST(MissionScenario, ASkippedRoundIsRecordedAsWonAndTheMissionMovesToTheNextRound) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(1, 0, false, false);
  game.gameController->QuickSkip();
  m.Step(0.1f);
  EXPECT_TRUE(PrefInfo::IsRoundFinished(1, 0, 0));
  EXPECT_EQ(m.Root()->currentRound, 1);
  EXPECT_EQ(PrefInfo::GetRound(1, 0), 1);
  EXPECT_EQ(m.Round()->setUpCount, 1);
  EXPECT_FALSE(game.gameController->isLevelDone);
  EXPECT_EQ(game.gameController->currentLevel, 1);
  // Coins are paid for finishing the mission, so a skipped earlier round leaves the balance at 0.
  EXPECT_EQ(game.coins->GetCoin(), 0) << "only the mission's skip pays";
}

TEST(MissionScenario, CoinsBurntInAWonRoundDoNotCountInTheNext) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  game.gameController->SetUp(1, 0, false, false);
  NormalLevelMap* root = m.Root();
  // Three coins, one short of a loss. If the count were carried into round 1, the single coin
  // burnt there would be the fourth and lose it.
  for (int i = 0; i < 3; ++i) root->DestroyCoin();
  root->SetMissionWin();
  m.Step(0.6f);
  ASSERT_EQ(root->currentRound, 1);
  root->DestroyCoin();
  m.Step(1.1f);
  EXPECT_FALSE(root->isFinished);
  EXPECT_EQ(game.hearts->GetHeart(), 5);
  EXPECT_NE(game.ui->lastResult, GameUI::Result::Fail);
  // With the one before, these make four in round 1, so the limit still holds within a round.
  for (int i = 0; i < 3; ++i) root->DestroyCoin();
  EXPECT_TRUE(root->isFinished) << "the fourth of this round loses";
  EXPECT_EQ(game.hearts->GetHeart(), 4);
}

TEST(MissionScenario, OnceARoundIsWonLaterLossesAreIgnored) {
  struct Case {
    const char* name;
    int mission;  // 1: a round with more to come; 2: the mission's last round
    bool byCoins;  // four burnt coins, or the hero's death
  };
  // Crosses both ways of losing with both kinds of round, because a round with more to come and
  // the last round end differently after a win.
  for (const Case& c : {Case{"coins, more rounds", 1, true}, Case{"death, more rounds", 1, false},
                        Case{"coins, last round", 2, true}, Case{"death, last round", 2, false}}) {
    SCOPED_TRACE(c.name);
    test::GameScene game(FixtureMissions());
    Mission m(game);
    game.gameController->SetUp(c.mission, 0, false, false);
    NormalLevelMap* root = m.Root();
    // The search includes inactive objects and may still find no hero, which is why the last check
    // accepts null.
    auto* hero = root->content->GetComponentInChildren<Hero>(true);
    root->hero = hero;
    // The win comes first. The loss then strikes 0.2 s later in mission 1, while the win routine
    // runs, or 0.6 s later in mission 2, once the mission is won.
    root->SetMissionWin();
    // During the round's win routine and, on the last round, once the mission is won too.
    m.Step(c.mission == 2 ? 0.6f : 0.2f);
    if (c.byCoins)
      for (int i = 0; i < 4; ++i) root->DestroyCoin();
    else
      root->Lose();
    // Long enough for a wrongly accepted loss to spend its life and show the lose screen.
    m.Step(1.5f);
    EXPECT_EQ(game.hearts->GetHeart(), 5);
    EXPECT_NE(game.ui->lastResult, GameUI::Result::Fail);
    EXPECT_TRUE(PrefInfo::IsRoundFinished(c.mission, 0, 0));
    if (c.mission == 1) {
      EXPECT_EQ(root->currentRound, 1);
      EXPECT_FALSE(root->isFinished) << "the next round takes verdicts";
    } else {
      EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
      EXPECT_TRUE(hero == nullptr || hero->isActive) << "no sad face after the win";
    }
  }
}

TEST(MissionScenario, ResumesAtTheSavedRoundAndSkipsThroughTheMission) {
  test::GameScene game(FixtureMissions());
  Mission m(game);
  // Saved before the mission is set up, so that it opens at round 2, its last.
  PrefInfo::SetRound(1, 0, 2);
  game.gameController->SetUp(1, 0, false, false);
  EXPECT_EQ(m.Root()->currentRound, 2);
  EXPECT_EQ(game.ui->shownLevel, 2);
  // The last round skipped: the coins are paid at once and the next mission starts.
  game.gameController->QuickSkip();
  // Read without stepping the engine: the coins, the unlock and the next mission are all due
  // within the call.
  EXPECT_EQ(game.coins->GetCoin(), 30);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 2);
  EXPECT_TRUE(game.HasEvent("SKIP_001"));
  EXPECT_EQ(game.gameController->currentLevel, 2);
  EXPECT_EQ(PrefInfo::GetRound(2, 0), 0);
}

TEST(MissionScenario, LoadingTheSameMissionReusesItsObject) {
  test::GameScene game(FixtureMissions());
  ASSERT_TRUE(game.levelManager->SetUp(1, 0));
  qm::ObjectRef<LevelMap> first = game.levelManager->selectedLevelMap;
  ASSERT_TRUE(game.levelManager->SetUp(1, 0));
  EXPECT_EQ(game.levelManager->selectedLevelMap.get(), first.get());
  EXPECT_EQ(game.levelManager->gameObject->childCount(), 1);
  ASSERT_TRUE(game.levelManager->SetUp(2, 0));
  EXPECT_NE(game.levelManager->selectedLevelMap.get(), first.get());
  // The replaced mission is removed once a frame has run, so the count of children is taken after
  // it.
  game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(first) << "mission 1's object is destroyed";
  EXPECT_EQ(game.levelManager->gameObject->childCount(), 1);

  // There are two missions, so 9 is refused. The refusal must leave mission 2 loaded and current.
  EXPECT_FALSE(game.levelManager->SetUp(9, 0)) << "no such level";
  EXPECT_EQ(game.levelManager->currentLevel, 2);
  EXPECT_NE(game.levelManager->selectedLevelMap.get(), nullptr);
}

}  // namespace
