/*
 * Plays whole rounds of the shipped missions with recorded input, one row of a table for each, and
 * checks how the mechanisms ended up. Every row starts a new game, steps to the verdict, compares
 * it, and then runs the row's own check while that game is still alive. A check can therefore look
 * at objects or run more frames to see an animation end. What vanishes before the verdict is noted
 * by Seen during play and handed to the check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedGame.h"
#include "engine/core/Transform.h"
#include "game/actors/Goblin.h"
#include "game/actors/Hero.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/MoveablePad.h"
#include "game/input/TouchSidePin.h"
#include "game/objects/BurningDoor.h"
#include "game/objects/Cage.h"
#include "game/objects/Door.h"
#include "game/objects/TreasureChest.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace cage_rounds {

// The mission of side pins, switch doors and the cage, and the one of fire and teleport pads.
const std::string Mission = "Level 19";
const std::string FireMission = "Level 20";
const std::string CloudMission = "Level 21";
const std::string LiftMission = "Level 22";

// Finding by tag may return grains whose parent is switched off, so each adds 1 only if it is
// active in the hierarchy.
int LiveGrains(const char* tag) {
  int n = 0;
  for (qm::GameObject* go : qm::GameObject::FindGameObjectsWithTag(tag)) n += go->activeInHierarchy();
  return n;
}

template <class T> T* Live() { return qm::GameObject::FindObjectOfType<T>(); }
Hero* TheHero() { return Live<Hero>(); }

// The bar's name is on the parent of the object that carries the pin, so the parent is compared.
// Gives null if no bar matches.
TouchSidePin* Bar(const std::string& name) {
  for (TouchSidePin* p : qm::GameObject::FindObjectsOfType<TouchSidePin>())
    if (p->transform->parent() && p->transform->parent()->gameObject->name == name) return p;
  return nullptr;
}

// A goblin's death seen while the round played: a body that goes leaves the round before the
// verdict.
struct Seen {
  // Keeps the first death only: once set, later bodies do not overwrite it. It stays empty if no
  // goblin was seen dead.
  std::string goblinDeath;
  // Has to be called after each step, as a body may be there for only part of the round.
  void Look() {
    for (Goblin* g : qm::GameObject::FindObjectsOfType<Goblin>())
      if (g->isDead && goblinDeath.empty()) goblinDeath = g->CurrentAnimation();
  }
};

struct Scenario {
  // Points to one of the mission constants above, which outlive the table.
  const std::string* mission;
  int round;
  ShippedRoundPlay::Input input;
  Solution::Verdict verdict;
  const char* what;
  std::function<void(ShippedGame&, const Seen&)> check;  // at the verdict
};

TEST(CageRounds, SidePinsDoorsAndCagesDecideTheirRoundsThroughRealInput) {
  using In = ShippedRoundPlay::Input;
  using V = Solution::Verdict;
  const Scenario scenarios[] = {
      {&Mission, 0, In::Solution, V::Win, "a tap slides the coins' bar to its other stop",
       [](ShippedGame&, const Seen&) {
         TouchSidePin* coins = Bar("Coin Bar");
         TouchSidePin* lava = Bar("Lava Bar");
         ASSERT_TRUE(coins && lava);
         EXPECT_TRUE(coins->IsPassed());
         EXPECT_EQ(coins->count, 1);
         // Only the tapped bar may have moved: the lava's bar staying put is what keeps the hero
         // alive in this round.
         EXPECT_FALSE(lava->IsPassed());
         EXPECT_FALSE(TheHero()->isDead);
       }},
      {&Mission, 0, In::LosingMove, V::Lose, "the lava's bar lets the lava onto the hero",
       [](ShippedGame&, const Seen&) { EXPECT_TRUE(TheHero()->isDead); }},
      {&Mission, 1, In::Solution, V::Win, "the rock on the switch opens the door to the chest",
       [](ShippedGame&, const Seen&) {
         // The round plays a copy of its layout: the played door is the one that was triggered.
         Door* played = nullptr;
         // Inactive doors must be searched too, because the opened one is switched off. The
         // layout's own door was never triggered, so IsPassed singles out the played one.
         for (Door* d : qm::GameObject::FindObjectsOfType<Door>(true))
           if (d->IsPassed()) played = d;
         ASSERT_TRUE(played);
         EXPECT_FALSE(played->gameObject->activeSelf()) << "an opened door is gone";
       }},
      {&Mission, 1, In::LosingMove, V::Lose, "the lava let out runs under the door to the chest",
       [](ShippedGame&, const Seen&) {
         ASSERT_TRUE(Live<TreasureChest>());
         EXPECT_TRUE(Live<TreasureChest>()->isDead);
         EXPECT_FALSE(TheHero()->isDead);
       }},
      {&Mission, 2, In::Solution, V::Win, "the hero takes the key and frees the captive",
       [](ShippedGame& game, const Seen&) {
         Cage* cage = Live<Cage>();
         ASSERT_TRUE(cage);
         EXPECT_TRUE(cage->isOpened);
         // The verdict can come while the cage door is still shrinking, so two more seconds are
         // run, 120 frames at 60 a second, before its width is compared with 0.
         for (int i = 0; i < 120; ++i) game.engine.Frame(1.0f / 60);
         EXPECT_FLOAT_EQ(cage->doorTransform->localScale.x, 0);
       }},
      {&Mission, 2, In::LosingMove, V::Lose, "lava burns the key",
       [](ShippedGame&, const Seen&) {
         ASSERT_TRUE(Live<Cage>());
         EXPECT_FALSE(Live<Cage>()->isOpened);
       }},
      {&FireMission, 0, In::Solution, V::Win, "the burning coal burns the wooden door away",
       [](ShippedGame&, const Seen&) {
         bool isBurnt = false;
         // Inactive doors are included, and a single burnt one is enough.
         for (BurningDoor* d : qm::GameObject::FindObjectsOfType<BurningDoor>(true)) isBurnt = isBurnt || d->isDead;
         EXPECT_TRUE(isBurnt);
       }},
      {&FireMission, 1, In::Solution, V::Win, "the chest drops through the pads to the hero's side",
       [](ShippedGame&, const Seen&) {
         TreasureChest* chest = Live<TreasureChest>();
         ASSERT_TRUE(chest);
         EXPECT_LT(chest->transform->position().x, 0.55f) << "out of the walled-off chamber";
         EXPECT_TRUE(chest->isOpened);
       }},
      {&FireMission, 1, In::LosingMove, V::Lose, "lava poured onto the chest in its chamber",
       [](ShippedGame&, const Seen&) {
         ASSERT_TRUE(Live<TreasureChest>());
         EXPECT_TRUE(Live<TreasureChest>()->isDead);
       }},
      {&CloudMission, 0, In::Solution, V::Win, "the frost cloud freezes the goblin and melts away",
       [](ShippedGame& game, const Seen& seen) {
         EXPECT_EQ(seen.goblinDeath, "frezzen");
         // The goblin's death decides the round before the cloud is gone, so it gets one more
         // second to melt.
         for (int i = 0; i < 60; ++i) game.engine.Frame(1.0f / 60);
         EXPECT_EQ(LiveGrains("FrostCloud"), 0);
       }},
      {&CloudMission, 1, In::Solution, V::Win, "the poison cloud chokes the goblin and stays",
       [](ShippedGame&, const Seen& seen) {
         EXPECT_EQ(seen.goblinDeath, "die_poisongas");
         // No extra frames here: the poison is counted at the verdict, and all 24 grains must
         // still be active.
         EXPECT_EQ(LiveGrains("ToxicCloud"), 24);
       }},
      {&LiftMission, 0, In::Solution, V::Win, "the lift dragged down its upright track carries the chest",
       [](ShippedGame&, const Seen&) {
         MoveablePad* lift = Live<MoveablePad>();
         ASSERT_TRUE(lift);
         // The track is upright, so x has to stay at 1.3 while y goes below -3.
         EXPECT_NEAR(lift->rb->position().x, 1.3f, 0.01f) << "the finger wandered, the lift did not";
         EXPECT_LT(lift->rb->position().y, -3.0f);
       }},
  };
  for (const Scenario& s : scenarios) {
    const std::string round = *s.mission + "/round " + std::to_string(s.round);
    SCOPED_TRACE(round + ": " + s.what);
    ShippedGame game;
    ShippedRoundPlay play(game, round, s.input);
    ASSERT_TRUE(play.Start());
    Seen seen;
    while (play.Player().Step()) seen.Look();
    ASSERT_EQ(play.Player().verdict(), s.verdict);
    // Several checks use TheHero without testing it for null, so this has to come before them.
    ASSERT_TRUE(TheHero());
    // A failed ASSERT inside a check leaves only that function, so the remaining rows are still
    // played.
    s.check(game, seen);
  }
}

}  // namespace cage_rounds
