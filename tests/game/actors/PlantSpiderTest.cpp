/*
 * Checks the plant's bite and lure, the ways a spider kills and dies, and the delayed drift of
 * SpiderMove. The creature tests share one pattern: spawn from prefabs, hold a creature still with
 * a large timer where its own hunting would disturb the result, run the level, then compare flags,
 * animation names, sounds and the map's check counter. RunUntil stops as soon as its condition
 * holds, so what should follow in later frames needs further frames before it is checked.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision2D.h"
#include "game/actors/Goblin.h"
#include "game/actors/Plant.h"
#include "game/actors/Spider.h"
#include "game/actors/SpiderMove.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// Two creatures dropped onto the plant's jaws from either side, to land in the same step.
TEST(Plant, TwoCreaturesTouchingItInOneStepAreBothEaten) {
  test::CreatureLevel level;
  auto* plant = level.Make<Plant>("prefabs/plant.json", {0, 0});
  level.Run(0.1f);
  auto* left = level.Make<Goblin>("prefabs/goblin.json", {-0.4f, 1.2f});
  auto* right = level.Make<Goblin>("prefabs/goblin.json", {0.4f, 1.2f});
  for (Goblin* g : {left, right}) {
    g->timer = 1000;
    // Thrown inwards at equal speed from mirrored places, 0.4 either side of the plant, so that
    // they reach the jaws together.
    g->GetComponent<qm::Rigidbody2D>()->SetVelocity({g == left ? 1.5f : -1.5f, 0});
  }
  ASSERT_TRUE(level.RunUntil([&] { return left->isDead || right->isDead; }, 2));
  // The wait above ends when one of them is dead. A single extra frame is all the other gets, so a
  // plant that took its victims one after the other would fail here.
  level.game.engine.Frame(1.0f / 60);
  EXPECT_TRUE(left->isDead);
  EXPECT_TRUE(right->isDead);
  EXPECT_FALSE(plant->isDead);
  // The bite may already have passed into its loop by now, so both animations are accepted.
  EXPECT_EQ(plant->CurrentAnimation() == "map21/lv3_attack" || plant->CurrentAnimation() == "eat_loop", true);
  EXPECT_EQ(level.Plays("audio/recipes/plant_bite.json"), 2);
  EXPECT_EQ(level.map->checkCount, 2);
}

TEST(Plant, AGoblinThatSeesItWalksIntoItsJaws) {
  test::CreatureLevel level;
  level.Make<Plant>("prefabs/plant.json", {2, 0});
  auto* goblin = level.Make<Goblin>("prefabs/goblin.json", {0, 0});
  // A plant in sight sets the same foundHero flag as a hero does; here it leads the goblin to its
  // death, not to an attack.
  ASSERT_TRUE(level.RunUntil([&] { return goblin->foundHero; }, 2.5f));
  EXPECT_EQ(goblin->CurrentAnimation(), "walk2");
  ASSERT_TRUE(level.RunUntil([&] { return goblin->isDead; }, 4));
}

TEST(Plant, DiesByLavaAndItsSpellBreaks) {
  test::CreatureLevel level;
  auto* plant = level.Make<Plant>("prefabs/plant.json", {2.5f, 0});
  auto* spider = level.Make<Spider>("prefabs/spider.json", {0, 0});
  ASSERT_TRUE(level.RunUntil([&] { return spider->isHipnotized; }, 2.5f));
  EXPECT_EQ(spider->CurrentAnimation(), "thoimien");
  level.Drop({2.5f, 1.4f}, true);
  ASSERT_TRUE(level.RunUntil([&] { return plant->isDead; }, 1));
  EXPECT_EQ(plant->CurrentAnimation(), "die");
  // The spider is given two frames after the plant's death to come out of the spell and return to
  // idle, unharmed.
  level.game.engine.Frame(1.0f / 60);
  level.game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(spider->isHipnotized);
  EXPECT_FALSE(spider->isDead);
  EXPECT_EQ(spider->CurrentAnimation(), "idle");
}

// A blade (tagged "Saw") falling on a spider, as a trap's strike: with instantKill it dies in
// that very frame, without it the usual 0.6 s later.
TEST(Spider, WithInstantKillItDiesInTheFrameATrapKillsIt) {
  for (bool instant : {true, false}) {
    SCOPED_TRACE(instant ? "instant" : "usual");
    test::CreatureLevel level;
    auto* spider = level.Make<Spider>("prefabs/spider.json", {0, 0});
    spider->timer = 1000;
    level.Run(0.1f);
    spider->instantKill = instant;
    // Kill is called directly and no frame runs before the next two checks, so they show what it
    // does by itself: with instantKill the spider is dead on return, and the flag has been
    // cleared, so it holds for one kill.
    spider->Kill(qm::Vec3{0.5f, 0, 0});
    EXPECT_EQ(spider->isDead, instant);
    EXPECT_EQ(spider->instantKill, false);
    // The usual death is bracketed: still alive 0.5 s after Kill, dead at 0.7 s. In the instant
    // case the spider is dead throughout, and both ways end in the same animation and a single
    // count on the map.
    level.Run(0.5f);
    EXPECT_EQ(spider->isDead, instant);
    level.Run(0.2f);
    EXPECT_TRUE(spider->isDead);
    EXPECT_EQ(spider->CurrentAnimation(), "die");
    EXPECT_EQ(level.map->checkCount, 1);
  }
}

TEST(Spider, RunsAtTheHeroAndBitesItOnce) {
  test::CreatureLevel level;
  Hero* hero = level.MakeHero({-1, 0});
  auto* spider = level.Make<Spider>("prefabs/spider.json", {1, 0});
  ASSERT_TRUE(level.RunUntil([&] { return spider->drawSword; }, 5));
  EXPECT_EQ(spider->CurrentAnimation(), "attack");
  // The second allows the bite to land, as drawSword marks the start of the attack and not the
  // hero's death.
  level.Run(1);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(level.Plays("audio/recipes/spider_bite.json"), 2);
  EXPECT_FALSE(spider->isActive);  // it stays where it bit
}

TEST(Spider, GasDoesNotHarmItButFrostDoes) {
  struct Case {
    const char* tag;
    bool dies;
  };
  for (const Case& c : {Case{"ToxicCloud", false}, Case{"FrostCloud", true}}) {
    SCOPED_TRACE(c.tag);
    test::CreatureLevel level;
    auto* spider = level.Make<Spider>("prefabs/spider.json", {0, 0});
    // Held still, the spider stays under the cloud, so the tag alone decides between the two
    // cases.
    spider->timer = 1000;
    level.Run(0.1f);
    level.Box(c.tag, {0, 0.8f}, {0.3f, 0.2f}, 1);
    level.Run(1);
    EXPECT_EQ(spider->isDead, c.dies);
    if (c.dies) {
      EXPECT_EQ(spider->CurrentAnimation(), "frezzen");
    }
  }
}

}  // namespace

namespace {

TEST(SpiderMove, DriftsAtItsVelocityOnceItsDelayHasPassed) {
  test::CreatureLevel level;
  qm::GameObject* go = qm::GameObject::Create("Thread");
  go->transform->localPosition = {1, 3, 0};
  auto* mover = go->AddComponent<SpiderMove>();
  mover->move = {0, -0.5f, 0};
  mover->delay = 1;
  // Stops just short of the 1 s delay, when the object must not have moved at all. The next 2.05 s
  // bring the total to 3 s, of which 2 s are drift: 3 - 2 * 0.5 = 2.
  level.Run(0.95f);
  EXPECT_NEAR(go->transform->localPosition.y, 3, 1e-4f);
  level.Run(2.05f);
  // 2 s of drifting at half a unit a second, give or take the frame it started in.
  EXPECT_NEAR(go->transform->localPosition.y, 2, 0.02f);
  EXPECT_NEAR(go->transform->localPosition.x, 1, 1e-4f);
}

}  // namespace
