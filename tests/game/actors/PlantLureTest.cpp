#include <gtest/gtest.h>

#include "game/actors/Hero.h"
#include "game/actors/Plant.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// A hero that sees a plant is spellbound: it runs to it with the carnivorous run and is eaten.
TEST(PlantLure, AHeroThatSeesThePlantRunsSpellboundIntoItsJaws) {
  test::CreatureLevel level;
  auto* plant = level.Make<Plant>("prefabs/plant.json", {2, 0});
  Hero* hero = level.MakeHero({0, 0});
  hero->timer = 0.2f;
  ASSERT_TRUE(level.RunUntil([&] { return hero->foundGold; }, 2));
  EXPECT_TRUE(hero->isHipnotized);
  EXPECT_EQ(hero->plant.get(), plant);
  EXPECT_EQ(hero->goldTransform.get(), plant->gameObject);
  EXPECT_EQ(hero->CurrentAnimation(), "run_carnivorous");
  level.Run(0.3f);
  EXPECT_GT(hero->GetRB()->velocity().x, 0.3f);
  ASSERT_TRUE(level.RunUntil([&] { return hero->isDead; }, 5));
  EXPECT_FALSE(plant->isDead);
  EXPECT_GE(level.map->loseCount, 1);
}

// The lure on its own makes the plant the hero's target and leaves the spell to the caller.
TEST(PlantLure, FollowMakesThePlantTheTargetOnItsSide) {
  struct Case {
    float plantX;
    bool isToTheRight;
  };
  for (const Case c : {Case{2, true}, Case{-2, false}}) {
    SCOPED_TRACE(c.plantX);
    test::CreatureLevel level;
    auto* plant = level.Make<Plant>("prefabs/plant.json", {c.plantX, 0});
    Hero* hero = level.MakeHero({0, 0});
    level.Run(0.1f);
    hero->Follow(plant);
    EXPECT_TRUE(hero->foundGold);
    EXPECT_EQ(hero->goldTransform.get(), plant->gameObject);
    EXPECT_FALSE(hero->isHipnotized);
    EXPECT_EQ(hero->CurrentAnimation(), "run");
    level.Run(0.5f);
    EXPECT_EQ(hero->GetRB()->velocity().x > 0, c.isToTheRight);
  }
}

}  // namespace
