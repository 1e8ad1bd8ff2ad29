/*
 * Sets off each shipped trap (bow, stalactite, spike block, spike row, jaws and saw) with a hero,
 * a tagged box, a lever or a direct call, and checks the trigger, the timing or who dies.
 * TrapLevel puts the arrow pools into the scene first, and FlyingArrows reads them back. Where a
 * movement is measured per frame the tests step the engine with Frame; elsewhere Run lets seconds
 * pass. For the bow, the stalactite and the jaws a flag on the trap shows whether it has gone off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/Level.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/Arrow.h"
#include "game/objects/ArrowTrap.h"
#include "game/objects/BearTrap.h"
#include "game/objects/Saw.h"
#include "game/objects/SpikeRock.h"
#include "game/objects/SpikeTrap.h"
#include "game/objects/SpikeTrap2.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

// The traps' level: the shipped pieces, and the game's pools for the bows' arrows.
struct TrapLevel : test::PieceLevel {
  // The pools sit at y = -20, far below the floor, and get 0.2 s to start up before a test places
  // its bow.
  TrapLevel() {
    test::Place("prefabs/pools.json", {0, -20});
    Run(0.2f);
  }
  // An arrow counts as flying while its pooled object is active. Empty slots and objects without
  // an Arrow are passed over, and with no spawner the list is empty.
  std::vector<Arrow*> FlyingArrows() const {
    std::vector<Arrow*> out;
    if (!RockSpawner::Instance) return out;
    for (auto& list : RockSpawner::Instance->stack)
      for (auto& go : list)
        if (go && go->activeSelf())
          if (auto* a = go->GetComponent<Arrow>()) out.push_back(a);
    return out;
  }
  // A creature stand-in: a box with a creature's tag in the bow's line.
  qm::GameObject* Walker(const char* tag, qm::Vec2 centre) { return test::Box(tag, centre, {0.4f, 0.9f}); }
};

TEST(ArrowTrap, ACreatureCrossingTheLineGetsOneVolleyOfThreeParallelArrows) {
  TrapLevel level;
  auto* bow = level.Piece<ArrowTrap>("prefabs/bow_trap.json", {-1.8f, 0.5f});
  level.Run(0.3f);
  ASSERT_TRUE(bow && bow->isActive);
  EXPECT_TRUE(level.FlyingArrows().empty());
  Hero* hero = level.StillHero({1.0f, 0});
  level.game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(bow->isActive) << "disarmed the moment it sees the hero";
  level.Run(0.1f);
  EXPECT_TRUE(level.FlyingArrows().empty()) << "the volley waits 0.2 s";
  // One frame, 0.1 s and 0.12 s add up to about 0.24 s since the bow saw the hero, just past the
  // 0.2 s wait.
  level.Run(0.12f);
  std::vector<Arrow*> arrows = level.FlyingArrows();
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_FALSE(bow->gameObject->GetChild(0)->activeSelf()) << "the nocked arrow has left";
  EXPECT_EQ(level.Plays("audio/recipes/bow_trap_shot.json"), 1);
  std::vector<float> ys;
  for (Arrow* a : arrows) {
    ys.push_back(a->transform->position().y);
    EXPECT_GT(a->GetComponent<qm::Rigidbody2D>()->velocity().x, 5.0f) << "flying to the right";
  }
  // The order in the pool says nothing about height, so the heights are sorted first; the three
  // then lie near 0.314, 0.5 and 0.686, centred on the bow's own 0.5.
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[1] - ys[0], 0.186f, 0.01f);
  EXPECT_NEAR(ys[2] - ys[1], 0.186f, 0.01f);
  EXPECT_NEAR(ys[1], 0.5f, 0.01f);
  level.Run(1.0f);
  EXPECT_TRUE(hero->isDead) << "the arrows cut like a saw";
  // Still there, still seen: the bow does not fire again.
  level.Walker("Goblin", {0.5f, 0.5f});
  level.Run(1.0f);
  EXPECT_EQ(level.Plays("audio/recipes/bow_trap_shot.json"), 1);
  // Without this call the creatures still in the line draw no second volley, as the check above
  // shows.
  bow->ResetArrow();
  level.Run(0.5f);
  EXPECT_EQ(level.Plays("audio/recipes/bow_trap_shot.json"), 2) << "re-armed, it fires at what it sees";
}

TEST(ArrowTrap, WhatSetsABowOrAStalactiteOff) {
  struct Case {
    const char* tag;
    bool firesBow;
  };
  const Case cases[] = {{"Hero", true},    {"Princess", true}, {"Spider", true}, {"Goblin", true},
                        {"Niffle", true},  {"Medusa", false},  {"Ground", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    TrapLevel level;
    auto* bow = level.Piece<ArrowTrap>("prefabs/bow_trap.json", {-1.8f, 0.5f});
    auto* rock = level.Piece<SpikeRock>("prefabs/stalactite.json", {1.2f, 3.0f});
    level.Run(0.2f);
    // The box is in reach of both traps at once: it stands from 0 to 0.9, across the bow's line at
    // 0.5, and straight below the stalactite at x = 1.2.
    level.Walker(c.tag, {1.2f, 0.45f});
    level.Run(0.3f);
    EXPECT_EQ(!bow->isActive, c.firesBow);
    const bool dropsRock = c.firesBow || std::string(c.tag) == "Medusa";
    EXPECT_EQ(!rock->isActive, dropsRock);
  }
}

TEST(ArrowTrap, APatrollingBowWalksBetweenItsWaypointsAndWatchesFromWhereItIs) {
  TrapLevel level;
  qm::GameObject* route = qm::GameObject::Create("Route");
  qm::GameObject::Create("A", route)->transform->localPosition = {-1.8f, 0.5f};
  qm::GameObject::Create("B", route)->transform->localPosition = {-1.8f, 2.5f};
  auto* bow = level.Piece<ArrowTrap>("prefabs/bow_trap.json", {-1.8f, 2.5f});
  bow->waypoint = route->transform;
  level.Run(0.05f);
  // At B already: it turns to A and moves 0.01 a frame.
  const float y0 = bow->transform->localPosition.y;
  // 30 frames of 0.01 come to 0.30, and the tolerance allows for two frames more or less.
  for (int i = 0; i < 30; ++i) level.game.engine.Frame(1.0f / 60);
  EXPECT_NEAR(y0 - bow->transform->localPosition.y, 0.30f, 0.02f);
  // A goblin at the height the bow has reached is seen; nothing at its starting height was.
  EXPECT_TRUE(bow->isActive);
  // The bow is now at about 2.2, so the box spans roughly 1.45 to 2.35: it covers the bow's
  // present height but not the 2.5 it started from.
  level.Walker("Goblin", {1.0f, bow->transform->position().y - 0.3f});
  level.Run(0.1f);
  EXPECT_FALSE(bow->isActive);
}

TEST(SpikeTrap, SpikesKillTheLivingAndADroppedBlockFallsOnTheOnesBelow) {
  TrapLevel level;
  Hero* walker = level.StillHero({-1.2f, 0});
  auto* block = level.Piece<SpikeTrap>("prefabs/spike_block.json", {-1.2f, 1.4f});
  Hero* below = level.StillHero({1.2f, 0});
  auto* hanging = level.Piece<SpikeTrap>("prefabs/spike_block.json", {1.2f, 1.45f});
  qm::GameObject* lever = test::Place("prefabs/lever.json", {2.0f, 0});
  // The lever drives only the hanging block, so the other one stays up and kills by being jumped
  // into.
  lever->GetComponent<Level>()->objs = {hanging->gameObject};
  level.Run(0.2f);
  // One hero jumps into the spikes; a rock lands on the lever of the other's block.
  walker->GetRB()->SetVelocity({0, 6});
  test::Box("Rock", {2.0f, 0.8f}, {0.2f, 0.2f})->AddComponent<qm::Rigidbody2D>();
  level.Run(0.8f);
  EXPECT_TRUE(block && walker->isDead) << "killed by the spikes after the hero's death delay";
  EXPECT_EQ(level.Plays("audio/recipes/spike_drop.json"), 1) << "the switch waited 0.4 s";
  level.Run(1.0f);
  EXPECT_NEAR(1.45f - hanging->transform->localPosition.y, 1.0f, 0.03f) << "dropped by its height";
  EXPECT_TRUE(below->isDead);
}

TEST(SpikeTrap, TheDropMovesAFixedStepEachFrame) {
  TrapLevel level;
  auto* block = level.Piece<SpikeTrap>("prefabs/spike_block.json", {0, 3});
  level.Run(0.1f);
  block->Shut();
  for (int i = 0; i < 4; ++i) level.game.engine.Frame(1.0f / 60);
  EXPECT_NEAR(3 - block->transform->localPosition.y, 4 * SpikeTrap::DropStep, 0.13f);
}

TEST(SpikeTrap2, TheRowRetractsAndStandsUpAgainOnItsLever) {
  TrapLevel level;
  auto* row = level.Piece<SpikeTrap2>("prefabs/spike_row.json", {0, 0});
  qm::GameObject* lever = test::Place("prefabs/lever.json", {1.5f, 0});
  qm::GameObject* lever2 = test::Place("prefabs/lever.json", {-1.5f, 0});
  lever->GetComponent<Level>()->objs = {row->gameObject};
  // Both levers work the same row, and each press flips it: the first sinks the spikes, the second
  // brings them up.
  lever2->GetComponent<Level>()->objs = {row->gameObject};
  level.Run(0.1f);
  ASSERT_EQ(row->spikes.size(), 1u);
  test::Box("Rock", {1.5f, 0.8f}, {0.2f, 0.2f})->AddComponent<qm::Rigidbody2D>();
  level.Run(1.5f);
  EXPECT_TRUE(row->IsRetracted());
  // The spikes may stop up to Close above Sunk, so the bound includes it; on the way up they end
  // at exactly 0.
  EXPECT_LE(row->spikes[0]->localPosition.y, SpikeTrap2::Sunk + SpikeTrap2::Close);
  EXPECT_EQ(level.Volume("trap"), 0.8f);
  // Down, the spikes let the hero over; the second lever raises them under it.
  Hero* hero = level.StillHero({0, 0});
  level.Run(0.3f);
  EXPECT_FALSE(hero->isDead);
  test::Box("Rock", {-1.5f, 0.8f}, {0.2f, 0.2f})->AddComponent<qm::Rigidbody2D>();
  level.Run(1.5f);
  EXPECT_FALSE(row->IsRetracted());
  EXPECT_EQ(row->spikes[0]->localPosition.y, 0);
  EXPECT_TRUE(hero->isDead);
}

TEST(BearTrap, TheJawsSnapOnTheFirstCreatureInAndKillItAtOnce) {
  TrapLevel level;
  auto* trap = level.Piece<BearTrap>("prefabs/jaw_trap.json", {0, 0});
  Hero* first = level.StillHero({0, 0.3f});
  level.Run(0.4f);
  ASSERT_TRUE(trap->isActivated);
  EXPECT_EQ(level.Plays("audio/recipes/trap_snap.json"), 1);
  level.Run(0.2f);
  EXPECT_FLOAT_EQ(trap->t1->localRotation, 70);
  EXPECT_FLOAT_EQ(trap->t2->localRotation, -70);
  EXPECT_TRUE(first->isDead);
  EXPECT_EQ(first->dieTimer, 0) << "no death delay in the jaws";
  // Placed once the jaws have closed on the first hero, so its survival shows that the trap does
  // not work twice.
  Hero* second = level.StillHero({0.1f, 0.6f});
  level.Run(1.0f);
  EXPECT_FALSE(second->isDead) << "a closed trap is spent";
  EXPECT_EQ(level.Plays("audio/recipes/trap_snap.json"), 1);
}

TEST(SpikeRock, AStalactiteFallsWhenSomeoneWalksBelowAndCrushesThem) {
  TrapLevel level;
  auto* rock = level.Piece<SpikeRock>("prefabs/stalactite.json", {0, 2.6f});
  level.Run(0.5f);
  ASSERT_TRUE(rock->isActive);
  EXPECT_TRUE(rock->ps1->isPlaying());
  Hero* hero = level.StillHero({-0.9f, 0});
  level.game.engine.Frame(1.0f / 60);
  // At 3 units a second for 0.35 s the hero covers about 1.05, from -0.9 to about 0.15, which is
  // below the rock at x = 0.
  hero->GetRB()->SetVelocity({3, 0});
  level.Run(0.35f);
  hero->GetRB()->SetVelocity({0, 0});
  ASSERT_FALSE(rock->isActive) << "seen below";
  EXPECT_TRUE(rock->ps2->isPlaying());
  auto* body = rock->_transform->gameObject->GetComponent<qm::Rigidbody2D>();
  EXPECT_EQ(body->bodyType, qm::RigidbodyType2D::Kinematic) << "it shakes for 40 frames first";
  // 40 frames are about 0.67 s, so 0.7 s is just enough for the shake to end and the body to turn
  // dynamic.
  level.Run(0.7f);
  EXPECT_EQ(body->bodyType, qm::RigidbodyType2D::Dynamic);
  level.Run(1.5f);
  EXPECT_TRUE(hero->isDead);
}

TEST(Saw, TheBladeSpinsTenDegreesAFrameAndCutsTheHero) {
  TrapLevel level;
  auto* saw = level.Piece<Saw>("prefabs/saw.json", {0.9f, 0.5f});
  Hero* hero = level.StillHero({-0.6f, 0});
  level.Run(0.05f);
  const float r = saw->transform->localRotation;
  for (int i = 0; i < 5; ++i) level.game.engine.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(saw->transform->localRotation - r, 50);
  hero->GetRB()->SetVelocity({3, 0});
  // The hero starts 1.5 from the blade's centre, so at 3 units a second it gets there in about
  // half a second.
  level.Run(1.0f);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(level.Volume("bodydropchest"), 0.8f);
}

}  // namespace
