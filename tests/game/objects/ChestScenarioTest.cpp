#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/NormalLevelMap.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/objects/ChestFixture.h"

using namespace quill;

namespace {

// A normal-mode mission playing one round: the shipped hero on the floor and the shipped chest
// a little way to its right.
struct ChestRound : test::ChestScene {
  ChestRound() {
    mission = qm::GameObject::Create("Mission")->AddComponent<NormalLevelMap>();
    round = qm::GameObject::Create("Round")->AddComponent<test::RecordingMap>();
    mission->currentMap = round;
    game.levelManager->selectedLevelMap = mission;
    hero = MakeHero({0, 0});
    chest = Chest("prefabs/chest.json", {1.6f, 0});
    game.engine.Frame(1.0f / 60);
  }
  NormalLevelMap* mission = nullptr;
  test::RecordingMap* round = nullptr;
  Hero* hero = nullptr;
  TreasureChest* chest = nullptr;
};

TEST(ChestScenario, TheHeroRunsToTheChestOpensItAndTheRoundIsWon) {
  ChestRound r;
  ASSERT_TRUE(r.hero && r.chest);
  EXPECT_EQ(r.mission->hero.get(), r.hero);
  const float start = r.hero->GetRB()->position().x;

  // Its first second it only stands there.
  r.game.engine.RunSeconds(0.9f);
  EXPECT_NEAR(r.hero->GetRB()->position().x, start, 0.01f);
  EXPECT_FALSE(r.chest->isOpened);

  // Then it sees the chest and runs to it.
  float waited = 0;
  while (!r.chest->isOpened && waited < 5) {
    r.game.engine.Frame(1.0f / 60);
    waited += 1.0f / 60;
  }
  ASSERT_TRUE(r.chest->isOpened) << "the hero never reached the chest";
  EXPECT_GT(r.hero->GetRB()->position().x, start + 0.5f);
  EXPECT_EQ(r.hero->totalCoin, Hero::GoalCoins);
  EXPECT_EQ(r.hero->CurrentAnimation(), "key");
  EXPECT_LT(r.hero->transform->localScale.x, 0);  // facing the chest on its right
  // The mission is told the round's goal was reached, once; nothing is lost.
  EXPECT_EQ(r.round->finishCount, 1);
  EXPECT_EQ(r.round->loseCount, 0);
  EXPECT_FALSE(r.chest->isDead);

  // The lid waits a second, swings open, and the treasure glows on.
  r.game.engine.RunSeconds(0.9f);
  EXPECT_EQ(test::ChestScene::Animation(r.chest), "chest/idle");
  EXPECT_EQ(r.Plays(test::JoyClip), 0);
  r.game.engine.RunSeconds(0.2f);
  EXPECT_EQ(test::ChestScene::Animation(r.chest), "chest/open");
  EXPECT_EQ(r.Plays(test::JoyClip), 1);
  r.game.engine.RunSeconds(1.0f);
  EXPECT_EQ(test::ChestScene::Animation(r.chest), "chest/open_light");
  r.game.engine.RunSeconds(2.0f);
  EXPECT_EQ(test::ChestScene::Animation(r.chest), "chest/open_light");
  EXPECT_EQ(r.round->finishCount, 1);
  EXPECT_EQ(r.round->loseCount, 0);
  EXPECT_LE(std::abs(r.chest->Tilt()), TreasureChest::UprightTo);
}

}  // namespace
