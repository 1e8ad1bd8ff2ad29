/*
 * Exercises how LiquidWorld hands out, empties and reuses its fixed number of particle slots.
 * Spawn returns a none id at the limit, while Clear or a scene change brings the live count to
 * zero and later spawns go back into existing slots. The last case follows the body number given
 * to Spawn, by which CollectBody gathers positions, through hiding, release and slot reuse.
 */
#include "tests/engine/liquid/LiquidFixture.h"
#include "engine/liquid/ParticleHandle.h"

namespace qm::test {
namespace {

TEST_F(LiquidTest, ARoundHoldsAtMostItsParticleCountAndARetryLeavesNoneBehind) {
  std::vector<ParticleId> first;
  // Rows of 50 at 0.1 apart: i = 120 lands in column 20 of row 2, at (2.0, 0.2).
  for (int i = 0; i < LiquidWorld::MaxParticles; ++i)
    first.push_back(Liquid().Spawn(LiquidWorld::Water, {(i % 50) * 0.1f, (i / 50) * 0.1f}));
  EXPECT_TRUE(Liquid().Spawn(LiquidWorld::Lava, {0, -1}).IsNone()) << "one over the round's limit";
  Run(0.1f);
  Liquid().Clear();
  EXPECT_EQ(Liquid().liveCount(), 0);
  for (ParticleId id : first) EXPECT_FALSE(Liquid().IsAlive(id));
  Run(0.1f);
  EXPECT_TRUE(Liquid().contacts().empty());
  std::vector<Vec2> drawn;
  Liquid().CollectVisible(LiquidWorld::Water, drawn);
  EXPECT_TRUE(drawn.empty());

  // The retry pours again from the same slots, none made anew.
  for (int i = 0; i < 300; ++i) ASSERT_FALSE(Liquid().Spawn(LiquidWorld::Water, {i * 0.1f, 0}).IsNone());
  EXPECT_EQ(Liquid().liveCount(), 300);
  // The pool size counts slots made, not particles alive, so it stays at the maximum with 300
  // live.
  EXPECT_EQ(Liquid().poolSize(), LiquidWorld::MaxParticles);
}

TEST_F(LiquidTest, LeavingTheSceneEmptiesThePool) {
  Block(LiquidWorld::Water, {0, 0}, 10, 10);
  engine.LoadScene("next", [] {});
  // The count is read after one more frame, so the pool need not be empty the moment LoadScene
  // returns.
  Run(Step);
  EXPECT_EQ(Liquid().liveCount(), 0);
}

// A body's surface is gathered by the body its particles were spawned for: a drop put away or
// hidden in a pipe leaves it, and a slot reused by another body draws with that one.
TEST_F(LiquidTest, EachBodyGathersOnlyItsOwnDrawnParticles) {
  constexpr int Pool = 7, Tap = 9;
  const ParticleId a = Liquid().Spawn(LiquidWorld::Water, {0, 0}, {}, LiquidWorld::DefaultLayer, Pool);
  const ParticleId b = Liquid().Spawn(LiquidWorld::Water, {1, 0}, {}, LiquidWorld::DefaultLayer, Pool);
  Liquid().Spawn(LiquidWorld::Water, {2, 0}, {}, LiquidWorld::DefaultLayer, Tap);
  std::vector<Vec2> drawn;
  // The same vector serves each call, so the expected lists hold only if CollectBody replaces its
  // old contents.
  auto gathered = [&](int body) {
    Liquid().CollectBody(body, drawn);
    return drawn;
  };
  EXPECT_EQ(gathered(Pool), (std::vector<Vec2>{{0, 0}, {1, 0}}));
  EXPECT_EQ(gathered(Tap), (std::vector<Vec2>{{2, 0}}));

  ParticleHandle held = Liquid().Handle(b);
  ASSERT_TRUE(held.Take(nullptr));
  EXPECT_EQ(gathered(Pool).size(), 2u) << "taken but not hidden: still drawn";
  held.Hide();
  EXPECT_EQ(gathered(Pool), (std::vector<Vec2>{{0, 0}}));
  held.Move({5, 5});
  held.Release({});
  EXPECT_EQ(gathered(Pool), (std::vector<Vec2>{{0, 0}, {5, 5}}));

  Liquid().Despawn(a);
  const ParticleId reused = Liquid().Spawn(LiquidWorld::Water, {3, 0}, {}, LiquidWorld::DefaultLayer, Tap);
  ASSERT_EQ(reused.slot, a.slot);
  EXPECT_EQ(gathered(Pool), (std::vector<Vec2>{{5, 5}}));
  // Gathering follows slot order, not spawn order: the newer drop sits in the earlier slot and
  // comes first.
  EXPECT_EQ(gathered(Tap), (std::vector<Vec2>{{3, 0}, {2, 0}}));
  Liquid().Clear();
  EXPECT_TRUE(gathered(Tap).empty());
}

}  // namespace
}  // namespace qm::test
