/*
 * Drives single water particles through a ParticleHandle and reads the outcome back by particle id
 * from LiquidWorld. A handle is used in order: Take claims the particle for a collider, Stop, Hide
 * and Move act while it is held, and Release hands it back to the simulation with a new velocity.
 * Two further cases pin down when Take is refused, and that a handle whose particle is gone
 * changes nothing.
 */
#include "tests/engine/liquid/LiquidFixture.h"
#include "engine/liquid/ParticleHandle.h"

namespace qm::test {
namespace {

TEST_F(LiquidTest, AHeldHiddenParticleComesOutWhereAndAsFastAsItWasReleased) {
  GameObject* mouth = Wall({0, 0.5f}, {0.6f, 0.6f}, "Pipe mouth");
  auto* holder = mouth->GetComponent<BoxCollider2D>();
  holder->isTrigger = true;
  const ParticleId id = Liquid().Spawn(LiquidWorld::Water, {0, 1.5f});
  ParticleHandle drop = Liquid().Handle(id);
  Run(0.3f);  // falling into the mouth
  ASSERT_TRUE(drop.Take(holder));
  drop.Stop();
  drop.Hide();
  EXPECT_FALSE(Liquid().IsVisible(id));
  std::vector<Vec2> drawn;
  Liquid().CollectVisible(LiquidWorld::Water, drawn);
  EXPECT_TRUE(drawn.empty());
  drop.Move({4, 3});
  Run(0.5f);
  EXPECT_EQ(Liquid().position(id), Vec2(4, 3)) << "held: neither gravity nor anything else moves it";
  EXPECT_TRUE(Liquid().contacts().empty());

  drop.Release({-2, 5});
  EXPECT_FALSE(drop.IsHeld());
  EXPECT_TRUE(Liquid().IsVisible(id));
  EXPECT_EQ(Liquid().velocity(id), Vec2(-2, 5));
  Run(Step);
  // One free step: the released velocity, less gravity's 0.196 and water's light drag.
  const Vec2 v = Liquid().velocity(id);
  EXPECT_NEAR(v.x, -2, 0.01f);
  EXPECT_NEAR(v.y, 5 - 9.81f * Step, 0.02f);
  // The free flight starts where Move left the drop, not where it was taken: 4 - 2 * 0.02 = 3.96.
  EXPECT_NEAR(Liquid().position(id).x, 4 - 2 * Step, 1e-3f);
}

TEST_F(LiquidTest, AHolderDoesNotTakeBackWhatItJustLetGoUntilItHasLeft) {
  // Without gravity the released velocity alone carries the drop, so it leaves the pad sideways at
  // a known pace.
  PhysicsWorld::Get().SetGravity({0, 0});
  GameObject* pad = Wall({0, 0}, {1, 1}, "Teleport pad");
  auto* holder = pad->GetComponent<BoxCollider2D>();
  holder->isTrigger = true;
  GameObject* other = Wall({5, 0}, {1, 1}, "Other pad");
  auto* otherHolder = other->GetComponent<BoxCollider2D>();
  otherHolder->isTrigger = true;

  const ParticleId id = Liquid().Spawn(LiquidWorld::Water, {0, 0});
  ParticleHandle drop = Liquid().Handle(id);
  Run(Step);
  ASSERT_TRUE(drop.Take(holder));
  EXPECT_FALSE(drop.Take(holder)) << "already held";
  drop.Release({1, 0});
  Run(Step);
  EXPECT_FALSE(drop.Take(holder)) << "still inside the pad that let it go";
  Run(1.0f);  // 1 unit a second carries it out of the pad
  ASSERT_GT(Liquid().position(id).x, 0.6f);
  EXPECT_TRUE(drop.Take(holder)) << "it left, so the pad may catch it again";
  drop.Release({0, 0});
  // The drop is near x = 1 and this box spans 4.5 to 5.5, so Take does not ask for an overlap.
  EXPECT_TRUE(drop.Take(otherHolder)) << "another holder may take it at once";
}

TEST_F(LiquidTest, AHandleOutlivingItsParticleReachesNothing) {
  const ParticleId id = Liquid().Spawn(LiquidWorld::Water, {0, 0});
  ParticleHandle stale = Liquid().Handle(id);
  Liquid().Despawn(id);
  const ParticleId reused = Liquid().Spawn(LiquidWorld::Water, {1, 1});
  // The slot must be shared, or the checks below would not show that a stale handle spares the
  // slot's new owner.
  ASSERT_EQ(reused.slot, id.slot);
  EXPECT_FALSE(stale.IsAlive());
  // A null holder is no reason for refusal, since a live particle can be taken with one; the dead
  // particle is.
  EXPECT_FALSE(stale.Take(nullptr));
  stale.Move({9, 9});
  EXPECT_EQ(Liquid().position(reused), Vec2(1, 1));
}

}  // namespace
}  // namespace qm::test
