#include <gtest/gtest.h>

#include <string>

#include "ShippedGame.h"
#include "game/actors/Hero.h"
#include "game/actors/Spider.h"
#include "game/actors/SpiderThread.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

// Mission 10's last round, played in the game a player runs through real pointer input: the
// spider lowers itself beside the hero, and only a gate opened in time lets the hero get away.
TEST(HangingSpiderRound, TheGateOpenedInTimeSavesTheHeroAndWaitingGetsItBitten) {
  struct Case {
    ShippedRoundPlay::Input input;
    Solution::Verdict verdict;
    bool isHeroBitten;
  };
  const Case cases[] = {
      {ShippedRoundPlay::Input::Solution, Solution::Verdict::Win, false},
      {ShippedRoundPlay::Input::LosingMove, Solution::Verdict::Lose, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isHeroBitten ? "waiting" : "the gate");
    ShippedGame game;
    ShippedRoundPlay play(game, "Level 10/round 3", c.input);
    ASSERT_TRUE(play.Start());
    Spider* spider = qm::GameObject::FindObjectOfType<Spider>();
    ASSERT_TRUE(spider);
    auto* rb = spider->GetComponent<qm::Rigidbody2D>();
    const float startY = rb->position().y;
    bool wasLowered = false;
    while (play.Player().Step())
      wasLowered = wasLowered || (rb->position().y < startY - 0.5f && spider->GetComponent<SpiderThread>()->isHanging);
    ASSERT_EQ(play.Player().verdict(), c.verdict);
    EXPECT_TRUE(wasLowered);
    Hero* hero = qm::GameObject::FindObjectOfType<Hero>();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->isDead, c.isHeroBitten);
    EXPECT_EQ(spider->drawSword, c.isHeroBitten);
    if (c.isHeroBitten) {
      EXPECT_FALSE(spider->GetComponent<SpiderThread>()->isHanging);
    }
  }
}

}  // namespace

namespace {

// Mission 9's third round lost by letting the plant out: the hero sees it, runs to it under its
// spell and is eaten.
TEST(PlantLureRound, AHeroThatSeesThePlantRunsSpellboundIntoItsJaws) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 9/round 2", ShippedRoundPlay::Input::LosingMove);
  ASSERT_TRUE(play.Start());
  bool wasSpellbound = false;
  while (play.Player().Step()) {
    Hero* hero = qm::GameObject::FindObjectOfType<Hero>();
    if (hero && hero->isHipnotized && hero->CurrentAnimation() == "run_carnivorous" && hero->plant)
      wasSpellbound = true;
  }
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
  EXPECT_TRUE(wasSpellbound);
  Hero* hero = qm::GameObject::FindObjectOfType<Hero>();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->isDead);
}

}  // namespace
