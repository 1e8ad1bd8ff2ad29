/*
 * Checks the thief goblin, which eats coins and opens chests, and the archer goblin, which shoots
 * along its line. The archer tests need a pool of arrows, so ArrowPool builds one in the level and
 * ArrowsFlying counts those in the air. The thief's outcomes are read from the map's loseCount,
 * which goes up when the thief takes the treasure, while a trapped chest kills the thief without
 * losing the level.
 */
#include <gtest/gtest.h>

#include "game/actors/GoblinArrow.h"
#include "game/actors/GoldGoblin.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/Arrow.h"
#include "game/objects/TreasureChest.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// The rock pool with the shipped arrow as its kind 3, as the game scene has it.
RockSpawner* ArrowPool() {
  // Call this once a CreatureLevel exists, as both archer tests do, since it creates objects in
  // the running game. The template arrow is switched off so that it does not count as flying.
  // Kinds 0 to 2 stay null with a count of 0, kind 3 gets two arrows, and both lists must be
  // filled before Init.
  qm::GameObject* pool = qm::GameObject::Create("Rocks");
  auto* spawner = pool->AddComponent<RockSpawner>();
  qm::GameObject* arrow = test::CreatureLevel::Place("prefabs/arrow.json", {0, 0});
  arrow->SetActive(false);
  arrow->SetParent(pool);
  spawner->prefabs = {nullptr, nullptr, nullptr, arrow};
  spawner->defaultCounts = {0, 0, 0, 2};
  spawner->Init();
  return spawner;
}

int ArrowsFlying() {
  int n = 0;
  // An arrow waiting in the pool is inactive and adds 0.
  for (Arrow* a : qm::GameObject::FindObjectsOfType<Arrow>()) n += a->gameObject->activeInHierarchy();
  return n;
}

TEST(GoblinThief, SixteenEatenCoinsLoseTheLevel) {
  for (int coins : {15, 16}) {
    SCOPED_TRACE(coins);
    test::CreatureLevel level;
    auto* thief = level.Make<GoldGoblin>("prefabs/goblin_thief.json", {0, 0});
    // Stacks the coins in a column above the thief, 0.45 apart: the first at 1.3, the sixteenth at
    // 1.3 + 15 * 0.45 = 8.05. The 6 s give the whole column time to come down.
    for (int i = 0; i < coins; ++i) level.Place("prefabs/coin.json", {0, 1.3f + 0.45f * static_cast<float>(i)});
    level.Run(6);
    EXPECT_EQ(thief->totalCoin, coins);
    EXPECT_EQ(level.map->loseCount, coins > GoldGoblin::EatenCoins ? 1 : 0);
    if (coins > GoldGoblin::EatenCoins) {
      EXPECT_TRUE(thief->CurrentAnimation() == "eat" || thief->CurrentAnimation() == "eat_loop");
      EXPECT_EQ(level.map->zoomInCharacter.get(), thief);
    }
  }
}

// A chest two steps from the thief: it sees it, runs to it and opens it.
TEST(GoblinThief, ReachingTheChestFirstLosesItAndATrappedChestBlowsItUp) {
  struct Case {
    const char* prefab;
    bool loses, dies;
  };
  for (const Case& c : {Case{"prefabs/chest.json", true, false}, Case{"prefabs/bomb_chest.json", false, true}}) {
    SCOPED_TRACE(c.prefab);
    test::CreatureLevel level;
    auto* thief = level.Make<GoldGoblin>("prefabs/goblin_thief.json", {0, 0});
    auto* chest = level.Make<TreasureChest>(c.prefab, {2, 0});
    ASSERT_TRUE(level.RunUntil([&] { return thief->foundGold; }, 3));
    EXPECT_EQ(thief->CurrentAnimation(), "run");
    // The thief turns inactive on reaching the chest, and the level is lost or not at that same
    // moment, before the chest has had time to do anything.
    ASSERT_TRUE(level.RunUntil([&] { return !thief->isActive; }, 4));
    EXPECT_EQ(thief->CurrentAnimation(), "open_chest");
    EXPECT_EQ(level.map->loseCount, c.loses ? 1 : 0);
    // Brackets the blast of the trapped chest: the thief still lives 0.3 s after reaching it and
    // is dead at 0.5 s, with the chest gone too. The plain chest leaves both as they were.
    level.Run(0.3f);
    EXPECT_FALSE(thief->isDead);
    level.Run(0.2f);
    EXPECT_EQ(thief->isDead, c.dies);
    EXPECT_EQ(chest->gameObject->activeSelf(), !c.dies);
    if (c.dies) {
      EXPECT_EQ(thief->CurrentAnimation(), "die");
    }
  }
}

TEST(GoblinArcher, ShootsAlongItsLineOnceASecondEvenAtTheDead) {
  test::CreatureLevel level;
  ArrowPool();
  Hero* hero = level.MakeHero({-1.5f, 0});
  auto* archer = level.Make<GoblinArrow>("prefabs/goblin_archer.json", {1.5f, 0});
  ASSERT_TRUE(level.RunUntil([&] { return archer->foundHero; }, 1.5f));
  EXPECT_EQ(archer->CurrentAnimation(), "attack");
  EXPECT_GT(archer->transform->localScale.x, 0) << "it faces the hero, to its left";
  // The arrow leaves the bow between 0.3 and 0.5 s after the hero is found.
  level.Run(0.3f);
  EXPECT_EQ(ArrowsFlying(), 0);
  ASSERT_TRUE(level.RunUntil([] { return ArrowsFlying() == 1; }, 0.2f));
  ASSERT_TRUE(level.RunUntil([&] { return hero->isDead; }, 0.5f));
  EXPECT_EQ(level.map->loseCount, 1);
  // This zero also matters for the next wait: the arrow counted there must be a second one.
  EXPECT_EQ(ArrowsFlying(), 0) << "the arrow is gone into the hero";
  // It looks again a second after its shot, and the body is still in its line.
  ASSERT_TRUE(level.RunUntil([] { return ArrowsFlying() == 1; }, 1.5f));
  EXPECT_EQ(level.Plays("audio/recipes/bow_shot.json"), 2);
}

TEST(GoblinArcher, NeverLooksDiagonally) {
  test::CreatureLevel level;
  ArrowPool();
  // The ledge's top is at 1.4 + 0.1 = 1.5, right under the hero's feet, which leaves him 3 units
  // away and 1.5 above the archer's floor. On level ground at that distance he is found within 1.5
  // s; here 4 s must pass without a shot.
  level.Box("Ground", {-1.5f, 1.4f}, {1, 0.2f});
  Hero* hero = level.MakeHero({-1.5f, 1.5f});
  auto* archer = level.Make<GoblinArrow>("prefabs/goblin_archer.json", {1.5f, 0});
  level.Run(4);
  EXPECT_FALSE(archer->foundHero);
  EXPECT_FALSE(hero->isDead);
  EXPECT_EQ(ArrowsFlying(), 0);
}

}  // namespace
