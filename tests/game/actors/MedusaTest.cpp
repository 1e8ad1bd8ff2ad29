/*
 * Puts Medusa in a small simulated level and checks whom her gaze turns to stone, when, and what
 * ends her. A test builds a CreatureLevel, places its actors on the floor at y 0, advances time
 * with Run or RunUntil, then reads the actors' flags and the level map's counters. Timing is
 * checked in pairs: a short Run after which nothing may have happened yet, then a wait with a
 * limit by which it must have.
 */
#include <gtest/gtest.h>

#include "game/actors/Goblin.h"
#include "game/actors/Medusa.h"
#include "game/actors/Princess.h"
#include "game/actors/Spider.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// Medusa on the right, looking along the floor; whatever stands in her line turns to stone.
TEST(Medusa, PetrifiesWhateverStandsInHerLine) {
  struct Case {
    const char* prefab;
    float goneAfter;  // from the stone to the body's going; 0 stays
    bool loses;
  };
  const Case cases[] = {{"prefabs/goblin.json", 3, false}, {"prefabs/spider.json", 1, false}, {"prefabs/princess.json", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    test::CreatureLevel level;
    level.PoolDeathEffect();
    auto* medusa = level.Make<Medusa>("prefabs/medusa.json", {2, 0});
    qm::GameObject* victim = level.Place(c.prefab, {-0.5f, 0});
    auto* character = victim->GetComponent<Character>();
    // The null check lets one loop serve victims with and without a Hunter component.
    if (auto* hunter = victim->GetComponent<Hunter>()) hunter->timer = 1000;  // it keeps still
    level.Run(1.0f);
    EXPECT_FALSE(character->isDead);
    ASSERT_TRUE(level.RunUntil([&] { return medusa->foundHero; }, 0.3f));
    EXPECT_EQ(medusa->CurrentAnimation(), "map22/lv3_attack");
    EXPECT_GT(medusa->transform->localScale.x, 0) << "she faces it, to her left";
    level.Run(0.3f);
    EXPECT_FALSE(character->isDead);
    // Together with the 0.3 s before it, this puts the death between 0.3 and 0.45 s after she was
    // seen to have found her victim.
    ASSERT_TRUE(level.RunUntil([&] { return character->isDead; }, 0.15f));
    EXPECT_EQ(level.map->loseCount, c.loses ? 1 : 0);
    EXPECT_EQ(level.DeathEffectsShown(), 0) << "stone shows no hit";
    if (auto* p = victim->GetComponent<Princess>()) {
      EXPECT_EQ(test::CreatureLevel::Animation(p->anim.get()), "hoada");
    }
    if (auto* cr = victim->GetComponent<Creature>()) {
      EXPECT_EQ(cr->CurrentAnimation(), "hoada");
    }
    if (c.goneAfter > 0) {
      // Brackets the moment the body goes: the goblin's 3 is checked at 2.9 s and 3.1 s after its
      // death, the spider's 1 at 0.9 s and 1.1 s. The princess's 0 skips the block.
      level.Run(c.goneAfter - 0.1f);
      EXPECT_TRUE(victim->activeSelf());
      level.Run(0.2f);
      EXPECT_FALSE(victim->activeSelf());
    }
  }
}

// Three goblins in a row in front of her: one every second, nearest first.
TEST(Medusa, TurnsALineToStoneOneEverySecond) {
  test::CreatureLevel level;
  auto* medusa = level.Make<Medusa>("prefabs/medusa.json", {2, 0});
  std::vector<Goblin*> row;
  // Medusa stands at 2, so the goblins are 1, 2 and 3 units away and their index is also the order
  // in which they should turn.
  for (float x : {1.0f, 0.0f, -1.0f}) {
    row.push_back(level.Make<Goblin>("prefabs/goblin.json", {x, 0}));
    row.back()->timer = 1000;
  }
  ASSERT_TRUE(level.RunUntil([&] { return row[0]->isDead; }, 2));
  EXPECT_FALSE(row[1]->isDead);
  ASSERT_TRUE(level.RunUntil([&] { return row[1]->isDead; }, 1.1f));
  EXPECT_FALSE(row[2]->isDead);
  ASSERT_TRUE(level.RunUntil([&] { return row[2]->isDead; }, 1.1f));
  EXPECT_EQ(level.map->checkCount, 3);
  EXPECT_FALSE(medusa->isDead);
}

TEST(Medusa, AWallInHerLineShieldsWhatIsBehindIt) {
  test::CreatureLevel level;
  level.Make<Medusa>("prefabs/medusa.json", {2, 0});
  Hero* hero = level.MakeHero({-1, 0});
  // The wall reaches from x 0.4 to 0.6 and from the floor to a height of 2, between her at 2 and
  // the hero at -1. The 4 s that follow are more than twice what she needs in the open.
  level.Box("Ground", {0.5f, 1}, {0.2f, 2});
  level.Run(4);
  EXPECT_FALSE(hero->isDead);
}

TEST(Medusa, LavaBurnsHer) {
  test::CreatureLevel level;
  auto* medusa = level.Make<Medusa>("prefabs/medusa.json", {0, 0});
  level.Run(0.1f);
  level.Drop({0, 1.4f}, true);
  ASSERT_TRUE(level.RunUntil([&] { return medusa->isDead; }, 1));
  EXPECT_EQ(medusa->CurrentAnimation(), "die_Fire");
  // Her own death adds one to the same counter that the petrified goblins raise.
  EXPECT_EQ(level.map->checkCount, 1);
}

}  // namespace
