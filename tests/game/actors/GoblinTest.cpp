/*
 * Plays out a goblin's life against the real physics and the shipped prefabs: finding and striking
 * a hero, losing sight of one, stealing coins and dying. Most tests wait with RunUntil for a state
 * such as foundHero or a chosen victim, then run fixed times on either side of the expected
 * moment. The outcome is read from the creatures, from the animation playing and from the map,
 * which counts lost levels and requested checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/Goblin.h"
#include "tests/game/actors/CreatureFixture.h"

using namespace quill;

namespace {

// A goblin on the floor and a hero a few steps to its left, in sight.
struct GoblinAndHero : test::CreatureLevel {
  // The sword is given before the first frame, and that frame lets both creatures start before a
  // test looks at them.
  explicit GoblinAndHero(bool armed = false) {
    hero = MakeHero({-1, 0});
    hero->isCarryingSword = armed;
    goblin = Make<Goblin>("prefabs/goblin.json", {1.5f, 0});
    game.engine.Frame(1.0f / 60);
  }
  // True from the moment the goblin picks its victim, which is before the blow lands: the hero is
  // still alive then.
  bool Struck() const { return goblin->killCharacter.get() == hero; }
  std::string GoblinAnim() const { return goblin->CurrentAnimation(); }

  Hero* hero = nullptr;
  Goblin* goblin = nullptr;
};

TEST(Goblin, SeesTheHeroRunsAtItAndClubsIt) {
  GoblinAndHero level;
  level.Run(0.9f);
  EXPECT_FALSE(level.goblin->foundHero);  // it waits a second before it looks about
  ASSERT_TRUE(level.RunUntil([&] { return level.goblin->foundHero; }, 2));
  EXPECT_EQ(level.GoblinAnim(), "run");
  level.Run(0.05f);
  EXPECT_LT(level.goblin->GetRB()->velocity().x, -0.9f);
  ASSERT_TRUE(level.RunUntil([&] { return level.Struck(); }, 4));
  // Within a club's reach, facing the hero.
  EXPECT_LT(std::abs(level.goblin->GetRB()->position().x - level.hero->GetRB()->position().x), 0.56f);
  // The goblin came from the right, so a positive scale means it faces left.
  EXPECT_GT(level.goblin->transform->localScale.x, 0);
  EXPECT_EQ(level.GoblinAnim(), "attack");
  EXPECT_FALSE(level.hero->isDead);
  level.Run(0.7f);
  EXPECT_TRUE(level.hero->isDead);
  EXPECT_EQ(level.map->loseCount, 1);
  EXPECT_EQ(level.Plays("audio/recipes/goblin_swing.json"), 1);
}

// A heavy block let fall on the goblin the moment it has struck the unarmed hero.
TEST(Goblin, CrushedWithinItsBlowsDelayTheHeroLives) {
  struct Case {
    const char* name;
    bool isCrushed;
    bool heroDies;
  };
  for (const Case& c : {Case{"crushed", true, false}, Case{"left alone", false, true}}) {
    SCOPED_TRACE(c.name);
    GoblinAndHero level;
    ASSERT_TRUE(level.RunUntil([&] { return level.Struck(); }, 6));
    if (c.isCrushed) {
      qm::Vec2 at = level.goblin->GetRB()->position();
      // The block's underside starts at 1.1, just above the goblin, so it lands before the blow is
      // due. That is also why the wait below is only half a second.
      level.Box("Rock", {at.x, 1.25f}, {0.5f, 0.3f}, 3);
      ASSERT_TRUE(level.RunUntil([&] { return level.goblin->isDead; }, 0.5f));
      EXPECT_EQ(level.GoblinAnim(), "die");
      EXPECT_EQ(level.map->checkCount, 1);
    }
    level.Run(1.5f);
    EXPECT_EQ(level.hero->isDead, c.heroDies);
    EXPECT_EQ(level.map->loseCount, c.heroDies ? 1 : 0);
  }
}

TEST(Goblin, StrikingAnArmedHeroIsCutDownByTheCounterStroke) {
  GoblinAndHero level(true);
  ASSERT_TRUE(level.RunUntil([&] { return level.Struck(); }, 6));
  EXPECT_EQ(level.GoblinAnim(), "idle");  // it never swings at a sword
  EXPECT_EQ(level.hero->CurrentAnimation(), "kill_sword2");
  level.Run(0.6f);
  // The two looks, at 0.6 and 0.8 seconds after the strike, bracket the moment the counter-stroke
  // lands.
  EXPECT_FALSE(level.goblin->isDead);
  level.Run(0.2f);
  EXPECT_TRUE(level.goblin->isDead);
  level.Run(2);
  EXPECT_FALSE(level.hero->isDead);
  EXPECT_FALSE(level.goblin->gameObject->activeSelf());  // gone a second after its death
  EXPECT_EQ(level.Plays("audio/recipes/goblin_swing.json"), 0);
  EXPECT_EQ(level.map->loseCount, 0);
}

// The hero is lifted onto a ledge while the goblin runs at it.
TEST(Goblin, GivesUpATargetStraightAboveIt) {
  struct Case {
    const char* name;
    float dx;
    bool givesUp;
  };
  for (const Case& c : {Case{"straight above", 0.1f, true}, Case{"above and aside", 0.4f, false}}) {
    SCOPED_TRACE(c.name);
    GoblinAndHero level;
    ASSERT_TRUE(level.RunUntil([&] { return level.goblin->foundHero; }, 2));
    level.Run(0.3f);
    qm::Vec2 g = level.goblin->GetRB()->position();
    // The ledge's top is at 1.4 and the hero is set down at 1.41 with its speed cleared, so it
    // stays there. Only the sideways distance differs between the cases: at 0.1 the goblin gives
    // up, at 0.4 it keeps its target.
    level.Box("Ground", {g.x - c.dx, 1.3f}, {0.6f, 0.2f});
    level.hero->GetRB()->SetPosition({g.x - c.dx, 1.41f});
    level.hero->GetRB()->SetVelocity({0, 0});
    level.Run(0.1f);
    EXPECT_EQ(level.goblin->foundHero, !c.givesUp);
    EXPECT_EQ(level.goblin->heroTransform.get() == nullptr, c.givesUp);
    if (c.givesUp) {
      EXPECT_EQ(level.GoblinAnim(), "idle");
      EXPECT_NEAR(level.goblin->GetRB()->velocity().x, 0, 1e-4f);
    }
    EXPECT_FALSE(level.hero->isDead);
  }
}

// Coins rain on a goblin with nobody else about.
TEST(Goblin, SixteenStolenCoinsLoseTheLevel) {
  // The two counts sit on either side of the limit, so an error of one coin in either direction
  // fails.
  for (int coins : {15, 16}) {
    SCOPED_TRACE(coins);
    test::CreatureLevel level;
    auto* goblin = level.Make<Goblin>("prefabs/goblin.json", {0, 0});
    // Coins are stacked 0.45 apart so that they do not overlap at the start; the sixteenth begins
    // at 8.05, and six seconds are allowed for all to fall and be picked up.
    for (int i = 0; i < coins; ++i) level.Place("prefabs/coin.json", {0, 1.3f + 0.45f * static_cast<float>(i)});
    level.Run(6);
    EXPECT_EQ(goblin->totalCoin, coins);
    EXPECT_EQ(level.map->loseCount, coins > Goblin::StolenCoins ? 1 : 0);
    // Either animation is accepted, since the goblin may still be taking the last coin or already
    // celebrating.
    EXPECT_EQ(goblin->CurrentAnimation() == "getcoin" || goblin->CurrentAnimation() == "win", coins == 16);
    EXPECT_EQ(goblin->isActive, coins == 15);
  }
}

// What touches the goblin decides how it dies and how long its body stays.
TEST(Goblin, EveryHazardKillsItWithItsOwnDeath) {
  struct Case {
    const char* tag;  // a falling box with this tag, or lava
    const char* anim;
    // Seconds from death until the body is switched off, checked a tenth to each side: the frozen
    // goblin must still be there at 2.9 and gone by 3.1.
    float goneAfter;
  };
  const Case cases[] = {{"Saw", "die", 1},       {"Rock", "die", 1},      {"ToxicCloud", "die_poisongas", 1},
                        {"FrostCloud", "frezzen", 3}, {"Magma", "die", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    test::CreatureLevel level;
    auto* goblin = level.Make<Goblin>("prefabs/goblin.json", {0, 0});
    level.Run(0.1f);
    if (std::string(c.tag) == "Magma")
      level.Drop({0, 1.3f}, true);
    else
      level.Box(c.tag, {0, 1.4f}, {0.3f, 0.3f}, 3);
    ASSERT_TRUE(level.RunUntil([&] { return goblin->isDead; }, 1));
    EXPECT_EQ(goblin->CurrentAnimation(), c.anim);
    EXPECT_EQ(goblin->gameObject->layer, 20);
    EXPECT_EQ(level.map->checkCount, 1);
    level.Run(c.goneAfter - 0.1f);
    EXPECT_TRUE(goblin->gameObject->activeSelf());
    level.Run(0.2f);
    EXPECT_FALSE(goblin->gameObject->activeSelf());
  }
}

// The rock has the same tag as the deadly one but a mass of 0.1 instead of 3, and the drop differs
// from the lava only in its magma flag, so neither tag is enough to kill by itself.
TEST(Goblin, ALightKnockOrWaterDoesNotHurtIt) {
  test::CreatureLevel level;
  auto* goblin = level.Make<Goblin>("prefabs/goblin.json", {0, 0});
  level.Run(0.1f);
  level.Drop({0, 1.3f}, false);
  level.Box("Rock", {0.1f, 1.1f}, {0.2f, 0.2f}, 0.1f);
  level.Run(1);
  EXPECT_FALSE(goblin->isDead);
}

}  // namespace
