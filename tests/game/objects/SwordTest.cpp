/*
 * Puts the shipped sword near heroes, a goblin, lava, water and bare floor, and checks who picks
 * it up, who wins the fight and when the level is lost. Each test builds a PieceLevel, places its
 * pieces, lets the simulation run and then reads the pieces' flags, the map's loseCount or the
 * sounds played. Outcomes come about during Run, except where a test calls Burn itself.
 */
#include <gtest/gtest.h>

#include "game/actors/Goblin.h"
#include "game/objects/Sword.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

TEST(Sword, TheHeroPicksUpASwordAtItsFeetAndIsArmed) {
  test::PieceLevel level(4, 1);
  Hero* hero = level.StillHero({0, 0});
  Sword* sword = level.Piece<Sword>("prefabs/sword.json", {0.5f, 0});
  ASSERT_TRUE(hero && sword);
  EXPECT_EQ(sword->gameObject->tag, "Sword");
  level.Run(0.05f);
  // Pushed against the hero sideways: a sword lying about is taken, not a blow.
  sword->GetComponent<qm::Rigidbody2D>()->SetVelocity({-2, 0});
  level.Run(2.5f);
  EXPECT_TRUE(hero->isCarryingSword);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FALSE(sword->gameObject->activeSelf());
  EXPECT_EQ(hero->CurrentAnimation(), "idle_sword") << "after getthesword, the armed idle";
  EXPECT_EQ(hero->RunAnimation(), "run_sword");
}

TEST(Sword, FireOrLavaBurnsTheSwordAndLosesTheLevelOnce) {
  struct Case {
    const char* how;
    bool isLava;
  };
  // Both ways must end alike: the drop has to fall on the sword during the run, while Burn is
  // called directly.
  for (const Case& c : {Case{"lava drop", true}, Case{"dragon fire", false}}) {
    SCOPED_TRACE(c.how);
    test::PieceLevel level(4, 2);
    Sword* sword = level.Piece<Sword>("prefabs/sword.json", {1, 0});
    level.Run(0.3f);
    if (c.isLava)
      level.Drop({1, 0.8f}, true);
    else
      sword->Burn();
    level.Run(0.8f);
    EXPECT_TRUE(sword->isDead);
    EXPECT_EQ(sword->gameObject->layer, Sword::DeadLayer);
    ASSERT_TRUE(sword->firePS);
    EXPECT_TRUE(sword->firePS->isPlaying());
    EXPECT_EQ(level.map->loseCount, 1);
    EXPECT_EQ(level.Volume("smoke"), 0.3f);
    sword->Burn();
    EXPECT_EQ(level.map->loseCount, 1) << "a burnt sword burns once";
  }
}

TEST(Sword, WaterLeavesTheSwordAlone) {
  test::PieceLevel level(4, 2);
  Sword* sword = level.Piece<Sword>("prefabs/sword.json", {1, 0});
  level.Run(0.3f);
  level.Drop({1, 0.8f}, false);
  // The water gets as long as the lava drop above, from the same height, so it has had time to
  // reach the sword.
  level.Run(0.8f);
  EXPECT_FALSE(sword->isDead);
  EXPECT_EQ(level.map->loseCount, 0);
}

TEST(Sword, ASwordDroppedOnStoneClattersOnceInAWhile) {
  test::PieceLevel level(4, 2);
  level.Piece<Sword>("prefabs/sword.json", {1, 1.5f});
  level.Run(1.5f);
  EXPECT_EQ(level.Plays("audio/recipes/sword_clatter.json"), 1);
  EXPECT_EQ(level.Volume("audio/recipes/sword_clatter.json"), 0.5f);
}

}  // namespace

namespace {

TEST(Sword, TheArmedHeroBeatsTheGoblinThatAttacksIt) {
  // The rounds differ only in the sword, laid 0.57 to the hero's right and so on the goblin's
  // side; without it the same attack kills the hero.
  for (bool isArmed : {true, false}) {
    SCOPED_TRACE(isArmed ? "armed" : "unarmed");
    test::PieceLevel level(4, 1);
    Hero* hero = level.StillHero({-1.2f, 0});
    if (isArmed) level.Piece<Sword>("prefabs/sword.json", {-0.63f, 0.02f});
    qm::GameObject* goblin = test::Place("prefabs/goblin.json", {1.5f, 0});
    ASSERT_TRUE(goblin);
    auto* g = goblin->GetComponent<Goblin>();
    ASSERT_TRUE(g);
    level.Run(6.0f);
    if (isArmed) {
      EXPECT_TRUE(hero->isCarryingSword);
      EXPECT_TRUE(g->isDead) << "struck down by the counter-attack";
      EXPECT_FALSE(hero->isDead);
      // Holds when the name ends in "_sword": in "idle_sword", 10 characters long, the suffix is
      // found at 4, which is 10 - 6.
      EXPECT_EQ(hero->CurrentAnimation().find("_sword"), hero->CurrentAnimation().size() - 6) << hero->CurrentAnimation();
    } else {
      EXPECT_TRUE(hero->isDead);
      EXPECT_FALSE(g->isDead);
    }
  }
}

}  // namespace
