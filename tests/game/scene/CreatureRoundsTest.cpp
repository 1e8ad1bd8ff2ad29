/*
 * Plays shipped rounds through recorded input until the verdict, then checks the verdict and the
 * state that explains it. Each table row names a round, an input, the expected verdict and a
 * check; the loop builds a fresh game for the row and steps it until the player stops. The check
 * then reads the objects still in the scene, while Seen carries what was noted about goblins and
 * plants during play. The check has to run before the row's game goes out of scope, since it looks
 * the actors up live.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedGame.h"
#include "game/actors/Goblin.h"
#include "game/actors/GoblinArrow.h"
#include "game/actors/Hero.h"
#include "game/actors/Medusa.h"
#include "game/actors/Plant.h"
#include "game/actors/Princess.h"
#include "game/objects/Arrow.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

template <class T> T* Live() { return qm::GameObject::FindObjectOfType<T>(); }
Hero* TheHero() { return Live<Hero>(); }

// Deaths seen while the round played: a body that goes leaves the round before the verdict.
struct Seen {
  std::string goblinDeath, plantDeath;  // the death animation, "" while alive
  void Look() {
    // The empty test keeps the first animation name found on a dead goblin. Later frames, or a
    // second dead goblin, do not overwrite it.
    for (Goblin* g : qm::GameObject::FindObjectsOfType<Goblin>())
      if (g->isDead && goblinDeath.empty()) goblinDeath = g->CurrentAnimation();
    for (Plant* p : qm::GameObject::FindObjectsOfType<Plant>())
      if (p->isDead && plantDeath.empty()) plantDeath = p->CurrentAnimation();
  }
};

struct Scenario {
  const char* round;
  ShippedRoundPlay::Input input;
  Solution::Verdict verdict;
  const char* what;
  std::function<void(const Seen&)> check;  // at the verdict, on the round as it ended
};

// The creature rounds played in the game a player runs, through their recorded input.
TEST(CreatureRounds, EachCreatureDecidesItsRoundAsItsRulesSay) {
  using In = ShippedRoundPlay::Input;
  using V = Solution::Verdict;
  // A round may appear with both inputs, such as Level 6/round 0, so the same setup is shown to
  // end either way depending on the move.
  const Scenario scenarios[] = {
      {"Level 6/round 0", In::Solution, V::Win, "lava burns the goblin",
       [](const Seen&) { ASSERT_TRUE(TheHero()); EXPECT_FALSE(TheHero()->isDead); }},
      {"Level 6/round 0", In::LosingMove, V::Lose, "the goblin clubs the hero",
       [](const Seen&) {
         Goblin* g = Live<Goblin>();
         ASSERT_TRUE(g);
         EXPECT_FALSE(g->isDead);
         // Ties the death to this goblin: the verdict and a dead hero alone would also fit another
         // cause.
         EXPECT_EQ(g->killCharacter.get(), TheHero());
         EXPECT_TRUE(TheHero()->isDead);
       }},
      {"Level 6/round 1", In::LosingMove, V::Lose, "the archer's arrow kills the hero",
       [](const Seen&) {
         EXPECT_TRUE(TheHero()->isDead);
         EXPECT_EQ(TheHero()->CurrentAnimation(), "gethit");
         ASSERT_TRUE(Live<GoblinArrow>());
         EXPECT_FALSE(Live<GoblinArrow>()->isDead);
       }},
      {"Level 7/round 0", In::Solution, V::Win, "the hero reaches the princess",
       [](const Seen&) {
         Princess* p = Live<Princess>();
         ASSERT_TRUE(p);
         EXPECT_FALSE(p->isDead);
         EXPECT_EQ(TheHero()->totalCoin, Hero::GoalCoins);
       }},
      {"Level 7/round 0", In::LosingMove, V::Lose, "lava kills the princess",
       [](const Seen&) {
         ASSERT_TRUE(Live<Princess>());
         EXPECT_TRUE(Live<Princess>()->isDead);
         EXPECT_FALSE(TheHero()->isDead);
       }},
      {"Level 8/round 0", In::LosingMove, V::Lose, "Medusa turns the hero to stone",
       [](const Seen&) { EXPECT_EQ(TheHero()->CurrentAnimation(), "hoada"); }},
      {"Level 8/round 0", In::Solution, V::Win, "a falling wall blocks her gaze",
       [](const Seen&) {
         EXPECT_FALSE(TheHero()->isDead);
         ASSERT_TRUE(Live<Medusa>());
         // A win alone would not show that the wall worked; this shows she has not found the hero
         // when the round ends.
         EXPECT_FALSE(Live<Medusa>()->foundHero);
       }},
      {"Level 8/round 2", In::Solution, V::Win, "Medusa turns the goblin to stone",
       [](const Seen& seen) { EXPECT_EQ(seen.goblinDeath, "hoada"); }},
      {"Level 9/round 0", In::Solution, V::Win, "the plant eats the goblin, lava burns the plant",
       [](const Seen& seen) {
         // The name tells the two goblin deaths apart: "die" here, "hoada" when Medusa's gaze did
         // it.
         EXPECT_EQ(seen.goblinDeath, "die");
         EXPECT_EQ(seen.plantDeath, "die");
       }},
      {"Level 9/round 1", In::LosingMove, V::Lose, "the plant lures the princess",
       [](const Seen&) {
         ASSERT_TRUE(Live<Princess>());
         EXPECT_TRUE(Live<Princess>()->isDead);
         // Being dead is not enough here, because lava also kills her in Level 7; foundGold shows
         // that she was lured.
         EXPECT_TRUE(Live<Princess>()->foundGold);
       }},
      {"Level 10/round 0", In::LosingMove, V::Lose, "the dragon's flames burn the hero",
       [](const Seen&) {
         EXPECT_TRUE(TheHero()->isDead);
         EXPECT_EQ(TheHero()->CurrentAnimation(), "gethit");
       }},
      {"Level 10/round 1", In::Solution, V::Win, "a wall drops before the flames and the hero walks past",
       [](const Seen&) { EXPECT_FALSE(TheHero()->isDead); }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(std::string(s.round) + ": " + s.what);
    ShippedGame game;
    ShippedRoundPlay play(game, s.round, s.input);
    ASSERT_TRUE(play.Start());
    Seen seen;
    while (play.Player().Step()) seen.Look();
    ASSERT_EQ(play.Player().verdict(), s.verdict);
    // Most checks use TheHero() without testing it for null, so this has to come first.
    ASSERT_TRUE(TheHero());
    // A failed ASSERT inside a check leaves only that lambda, and the loop goes on to the next
    // row. One in the loop body ends the whole test.
    s.check(seen);
  }
}

}  // namespace
