/*
 * Pours small bodies of water and lava and checks when they turn to rock, how they splash, how
 * many drops they emit and how they look. Some tests let physics bring the bodies together, while
 * others call OnLiquidContact on a single drop. A contact sets the rock flags at once but the
 * drops leave play up to a second later, so tests read the flags first and count drops after
 * running on. Each test, and each contact case, builds its own LiquidWorld, which also resets the
 * static splash counters.
 */
#include <gtest/gtest.h>

#include "LiquidFixture.h"
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "game/modes/AlphaChannelPicker.h"
#include "game/modes/Magma2D_Spawner.h"

using namespace quill;
using quill::test::LiquidWorld;

namespace {

int Active(const LiquidSpawner* body) { return body->ActiveDropCount(); }

TEST(Liquid, WaterMeetingLavaTurnsBothWholeBodiesToRockLeavingAPieceForMostDrops) {
  LiquidWorld world;
  // The lava lies below and the water starts above it, so falling alone brings them together.
  LiquidSpawner* lava = world.Body("Magma", {0, -2}, 60);
  LiquidSpawner* water = world.Body("Water", {0, 0.5f}, 60);
  ASSERT_TRUE(lava->isMagma);
  ASSERT_FALSE(water->isMagma);
  world.engine.RunFrames(1);
  EXPECT_EQ(Active(water), 60) << "a body comes out whole";
  EXPECT_EQ(water->surface->dropCount(), 60) << "the surface draws every drop in play";

  ASSERT_TRUE(world.engine.RunUntil([&] { return water->isRock || lava->isRock; }, 240)) << "the bodies never met";
  EXPECT_TRUE(water->isRock && lava->isRock) << "the contact is heard by both drops, so both bodies turn";
  // Each drop waits 0.1 to 1.0 s before it turns: none has gone at once, all within a second.
  EXPECT_EQ(Active(water) + Active(lava), 120);
  // Shorter than the shortest wait of 0.1 s, so all 120 drops must still be there.
  world.engine.RunSeconds(0.05f);
  EXPECT_EQ(Active(water) + Active(lava), 120);
  // Now about 0.55 s after the contact, in the middle of the waits: some drops have gone and some
  // have not.
  world.engine.RunSeconds(0.5f);
  const int midway = Active(water) + Active(lava);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 120);
  // The three runs add up to 1.1 s, past the longest wait of 1.0 s, so no drop may remain.
  world.engine.RunSeconds(0.55f);
  EXPECT_EQ(Active(water) + Active(lava), 0);

  const int rocks = world.ActiveRocks();
  // The bounds come to 54 and 90 rocks out of 120 drops, wide enough for the random choice of
  // which drops leave one.
  EXPECT_GE(rocks, 120 * 45 / 100) << rocks << " rocks";
  EXPECT_LE(rocks, 120 * 75 / 100) << rocks << " rocks";
  EXPECT_LT(rocks, 120) << "some drops vanish without trace";
  // The smoke puff comes once per three rocks, so the count sits within one puff of it.
  EXPECT_GE(world.rocks->count, 1);
  EXPECT_LE(world.rocks->count, world.rocks->prop);
  // The count goes back to prop at each puff and falls by one per rock after it. With 54 rocks, 53
  // % 3 = 2, so it stands two below prop.
  EXPECT_EQ((rocks - 1) % 3, world.rocks->prop - world.rocks->count) << "a puff at rocks 1, 4, 7, ...";
}

TEST(Liquid, ASeparatedBodyTurnsDropByDropAndLavaTouchingRockTurnsToo) {
  LiquidWorld world;
  LiquidSpawner* lava = world.Body("Magma", {0, -2}, 60, {2, 1}, true);
  LiquidSpawner* water = world.Body("Water", {0, 0.5f}, 60, {2, 1}, true);
  world.engine.RunFrames(1);
  ASSERT_EQ(Active(water) + Active(lava), 120);
  // Waits for the first drop to go. The bodies' isRock flags cannot be used here because separated
  // bodies do not set them.
  ASSERT_TRUE(world.engine.RunUntil([&] { return Active(water) + Active(lava) < 120; }, 300));
  world.engine.RunSeconds(0.5f);
  EXPECT_FALSE(water->isRock) << "a separated body never turns as a whole";
  EXPECT_FALSE(lava->isRock);
  EXPECT_GT(Active(water), 0) << "drops away from the meeting stay liquid";
  // Both bodies must have lost drops, so the change reached each side of the meeting.
  EXPECT_LT(Active(water), 60);
  EXPECT_LT(Active(lava), 60);
  EXPECT_GT(world.ActiveRocks(), 0);
}

// The contact rules, one touch at a time, without the physics.
TEST(Liquid, ContactRules) {
  // One touch: the body being touched, the object that touches it, and which rock flags must be
  // set afterwards on the body and on the touched drop.
  struct Case {
    const char* what;
    bool isMagma, isSeparated;
    const char* otherTag;
    bool isOtherDrop, isOtherMagma;
    bool isBodyRock, isDropRock;
  };
  const Case cases[] = {
      {"water on lava", false, false, "Metaball_liquid", true, true, true, true},
      {"lava on water", true, false, "Metaball_liquid", true, false, true, true},
      {"water on water", false, false, "Metaball_liquid", true, false, false, false},
      {"separated water on lava", false, true, "Metaball_liquid", true, true, false, true},
      {"separated lava on rock", true, true, "Rock", false, false, false, true},
      {"whole body on rock", true, false, "Rock", false, false, false, false},
      {"water on ground", false, false, "Ground", false, false, false, false},
  };
  for (const Case& c : cases) {
    // A fresh world per case, so rock flags and pooled drops from one touch cannot reach the next.
    LiquidWorld world;
    LiquidSpawner* body = world.Body(c.isMagma ? "Magma" : "Water", {0, 0}, 5, {2, 1}, c.isSeparated);
    world.engine.RunFrames(1);
    auto* other = qm::GameObject::Create("Other");
    other->tag = c.otherTag;
    // Only a liquid drop carries the component that tells lava from water; rock and ground are
    // known by their tag alone.
    if (c.isOtherDrop) other->AddComponent<LiquidDrop>()->isMagma = c.isOtherMagma;
    LiquidDrop* drop = body->drops[0].get();
    // The flags are checked before any frame runs, so the contact itself must set them.
    drop->OnLiquidContact(other);
    EXPECT_EQ(body->isRock, c.isBodyRock) << c.what;
    EXPECT_EQ(drop->isRock, c.isDropRock) << c.what;
    world.engine.RunSeconds(1.1f);
    // Of five drops, none is left when the body turned, four when only the touched drop did, and
    // five when nothing happened.
    EXPECT_EQ(Active(body), c.isBodyRock ? 0 : c.isDropRock ? 4 : 5) << c.what;
  }
}

TEST(Liquid, ATurnedBodyIgnoresLaterContacts) {
  LiquidWorld world;
  LiquidSpawner* body = world.Body("Water", {0, 0}, 10);
  world.engine.RunFrames(1);
  auto* lavaDrop = qm::GameObject::Create("Lava drop");
  lavaDrop->tag = LiquidDrop::Tag;
  lavaDrop->AddComponent<LiquidDrop>()->isMagma = true;
  body->drops[0]->OnLiquidContact(lavaDrop);
  ASSERT_TRUE(body->isRock);
  world.engine.RunSeconds(1.1f);
  // Counted once every wait has run out, so any rock above this number must come from the second
  // contact.
  const int rocks = world.ActiveRocks();
  // Emitted again (a reused pool drop), a drop of a turned body stays liquid on contact.
  body->drops[1]->gameObject->SetActive(true);
  EXPECT_FALSE(body->drops[1]->isRock) << "activation clears a drop's rock flag";
  // The drop's own flag is clear, so only the flag on its body can make it ignore this contact.
  body->drops[1]->OnLiquidContact(lavaDrop);
  world.engine.RunSeconds(1.1f);
  EXPECT_TRUE(body->drops[1]->gameObject->activeSelf());
  EXPECT_EQ(world.ActiveRocks(), rocks);
}

TEST(Liquid, GroundSplashesAreThinnedOut) {
  LiquidWorld world;
  LiquidSpawner* water = world.Body("Water", {0, 0}, 3);
  LiquidSpawner* lava = world.Body("Magma", {3, 0}, 3);
  world.engine.RunFrames(1);
  auto* ground = qm::GameObject::Create("Ground");
  ground->tag = "Ground";
  // Water splashes every fifth hit and lava every fourth, so 11 and 9 hits each end on a splash.
  // All hits go to one drop, because the counters belong to the kind of liquid and not to a drop.
  for (int i = 0; i < 11; ++i) water->drops[0]->OnLiquidContact(ground);
  for (int i = 0; i < 9; ++i) lava->drops[0]->OnLiquidContact(ground);
  // Water splashes on hits 1, 6, 11; lava on 1, 5, 9; the counters restart at each splash.
  EXPECT_EQ(LiquidDrop::WATER_COUNT, 1);
  EXPECT_EQ(LiquidDrop::LAVA_COUNT, 1);
}

TEST(Liquid, TheFifthBodyOfAKindEmitsNothingAndARoundKeepsToItsDropBudget) {
  LiquidWorld world;
  auto* fifth = world.Body("Water", {0, 0}, 10);
  // The id is changed while the body is off, so that the next activation picks its drops by the
  // new id.
  fifth->gameObject->SetActive(false);
  fifth->id = LiquidSpawner::NoDropsId;
  fifth->gameObject->SetActive(true);
  world.engine.RunFrames(1);
  // Emitting nothing also means it takes nothing from the budget checked below.
  EXPECT_EQ(fifth->totalDrops, 0);

  // A body 50 short of the round's budget leaves the next one 50 of the 100 it asks for.
  LiquidSpawner* big = world.Body("Water", {0, 0}, LiquidSpawner::MaxAwakeDrops - 50);
  LiquidSpawner* lava = world.Body("Magma", {0, 2}, 100);
  // No frame has run since the bodies were placed: the share of the budget is fixed on activation,
  // in the order the bodies come on.
  EXPECT_EQ(big->totalDrops, LiquidSpawner::MaxAwakeDrops - 50);
  EXPECT_EQ(lava->totalDrops, 50);
}

TEST(Liquid, ANewPlaceInTheRoundBorrowsOtherDrops) {
  LiquidWorld world;
  LiquidSpawner* a = world.Body("Water", {0, 0}, 5);
  LiquidSpawner* b = world.Body("Water", {3, 0}, 5);
  ASSERT_EQ(a->dropObjects[0], b->dropObjects[0]) << "both start as body 0";
  // Bodies borrow drops according to their id, so two bodies in play together need different ids
  // to avoid sharing objects.
  b->SetId(1);
  EXPECT_NE(a->dropObjects[0], b->dropObjects[0]);
  // Both bodies held the same object a moment ago, so each drop must now name its own body as
  // parent.
  EXPECT_EQ(a->drops[0]->SpawnerParent.get(), a);
  EXPECT_EQ(b->drops[0]->SpawnerParent.get(), b);
}

TEST(Liquid, AStreamComesOutOneDropPerDelayAndLoops) {
  LiquidWorld world;
  auto* go = qm::GameObject::Create("Water tap");
  go->SetActive(false);
  auto* tap = go->AddComponent<LiquidSpawner>();
  tap->DropCount = 4;
  // With a start delay of 0.05, drops are due at 0.05, 0.15, 0.25 and so on. About 0.2 s in, two
  // are out; at about 0.6 s, six are.
  tap->delayBetweenDrops = 0.1f;
  tap->startDelay = 0.05f;
  tap->isLoop = true;
  tap->initSpeed = {1, 0};
  go->SetActive(true);
  world.engine.RunFrames(1);
  EXPECT_EQ(tap->emittedCount(), 0) << "the first drop waits for the start delay";
  world.engine.RunSeconds(0.2f);
  EXPECT_EQ(tap->emittedCount(), 2);
  world.engine.RunSeconds(0.4f);
  EXPECT_EQ(tap->emittedCount(), 6) << "the loop starts again from the first drop";
  // Six have been emitted but only four objects exist, so the fifth and sixth reuse the first two.
  EXPECT_EQ(tap->ActiveDropCount(), 4);
}

TEST(Liquid, LavaGlowFollowsTheSharedSineAndOnlyLavaGlows) {
  LiquidWorld world;
  // The glow is added to the pool templates before any body is placed, so the drops made from them
  // carry one too.
  for (const char* name : {"Magma", "Water"}) {
    auto* t = world.magma->prefabs[0].get();
    if (std::string(name) == "Water") t = world.water->prefabs[0].get();
    auto* glow = qm::GameObject::Create("Glow", t)->AddComponent<qm::SpriteRenderer>();
    glow->color = {1, 0.5f, 0, 1};
    t->GetComponent<LiquidDrop>()->lightSR = glow;
  }
  LiquidSpawner* lava = world.Body("Magma", {0, 0}, 2);
  LiquidSpawner* water = world.Body("Water", {3, 0}, 2);
  qm::SpriteRenderer* lavaGlow = lava->drops[0]->lightSR.get();
  ASSERT_NE(lavaGlow, nullptr);
  world.engine.RunFrames(2);
  std::set<float> alphas;
  for (int i = 0; i < 12; ++i) {
    world.engine.RunFrames(1);
    // The shared sine moves the alpha around 0.5 by a tenth of its value: a sine of 1 gives 0.6.
    EXPECT_FLOAT_EQ(lavaGlow->color.a, 0.5f + world.effects->GetSinValue() / 10);
    alphas.insert(lavaGlow->color.a);
  }
  // Twelve samples with more than five distinct values rule out a glow that is stuck or flips
  // between two levels.
  EXPECT_GT(alphas.size(), 5u) << "the glow pulses";
  EXPECT_TRUE(lavaGlow->enabled());
  EXPECT_FLOAT_EQ(lavaGlow->color.g, 0.5f) << "the glow keeps its colour";
  EXPECT_FALSE(water->drops[0]->lightSR->enabled());
}

TEST(Liquid, AlphaPickerFadesTheFillInAndOut) {
  LiquidWorld world;
  LiquidSpawner* body = world.Body("Water", {0, 0}, 1);
  body->fillColor.a = 0.97f;
  auto* picker = body->gameObject->AddComponent<AlphaChannelPicker>();
  picker->WSpawner = body;
  // Steps of 0.01 take the alpha through 0.98, 0.99 and 1, then back to 0.99, so wise has turned
  // to -1.
  world.engine.RunFrames(4);
  EXPECT_NEAR(body->fillColor.a, 0.99f, 1e-4f) << "up to 1, then back down";
  EXPECT_EQ(picker->wise, -1);
  // One more frame lets the surface take over the body's faded fill before the two are compared.
  world.engine.RunFrames(1);
  EXPECT_FLOAT_EQ(body->surface->fillColor.a, body->fillColor.a) << "the surface draws the fading fill";
}

TEST(Liquid, Magma2DSpawnerKeepsItsOwnRegistrationAndAuthoredFlag) {
  LiquidWorld world;
  // Placed first so that it holds LiquidSpawner::instance; the lava flow made next must not take
  // its place.
  auto* first = world.Body("Water", {0, 0}, 1);
  auto* go = qm::GameObject::Create("Lava flow");
  go->SetActive(false);
  auto* flow = go->AddComponent<Magma2D_Spawner>();
  // Activation is where the spawner registers itself, in its own static instance.
  go->SetActive(true);
  EXPECT_EQ(Magma2D_Spawner::instance, flow);
  EXPECT_EQ(LiquidSpawner::instance, first);
  EXPECT_FALSE(flow->isMagma) << "its lava flag is authored, not read from its name";
}

}  // namespace
