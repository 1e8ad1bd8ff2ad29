#include "tests/engine/liquid/LiquidFixture.h"

namespace qm::test {
namespace {

TEST_F(LiquidTest, ARoundHoldsAtMostItsParticleCountAndARetryLeavesNoneBehind) {
  std::vector<ParticleId> first;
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
  EXPECT_EQ(Liquid().poolSize(), LiquidWorld::MaxParticles);
}

TEST_F(LiquidTest, LeavingTheSceneEmptiesThePool) {
  Block(LiquidWorld::Water, {0, 0}, 10, 10);
  engine.LoadScene("next", [] {});
  Run(Step);
  EXPECT_EQ(Liquid().liveCount(), 0);
}

}  // namespace
}  // namespace qm::test
