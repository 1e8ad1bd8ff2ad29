#include <algorithm>
#include <cstring>

#include "tests/engine/liquid/LiquidFixture.h"

namespace qm::test {
namespace {

TEST_F(LiquidTest, WaterPouredIntoABoxSettlesLevelAndStaysInIt) {
  Basin(1, 3);
  // Poured from a spout at one side, the way a round's stream arrives.
  for (int i = 0; i < 400; ++i) {
    Liquid().Spawn(LiquidWorld::Water, {-0.8f + (i % 4) * 0.1f, 2.2f + (i % 3) * 0.05f}, {1.5f, -2});
    if (i % 4 == 3) Run(Step);
  }
  float fastest = 0;
  for (int i = 0; i < 250; ++i) {
    Run(Step);
    fastest = std::max(fastest, MaxSpeed());
  }
  EXPECT_LT(fastest, 12.01f) << "nothing flies off faster than a drop may";
  // At rest after 5 s: what is left is a shiver far below the pour's speed.
  EXPECT_LT(MaxSpeed(), 0.5f);
  float meanSpeed = 0;
  for (Vec2 v : Liquid().slotVelocities()) meanSpeed += v.Magnitude() / Liquid().slotVelocities().size();
  EXPECT_LT(meanSpeed, 0.05f);

  // The surface: the highest particle in each of eight columns across the box.
  float top[8];
  std::fill(std::begin(top), std::end(top), -1.0f);
  for (size_t s = 0; s < Liquid().slotPositions().size(); ++s) {
    const Vec2 p = Liquid().slotPositions()[s];
    ASSERT_GT(p.y, 0);
    ASSERT_GT(p.x, -1);
    ASSERT_LT(p.x, 1);
    const int column = std::clamp(static_cast<int>((p.x + 1) * 4), 0, 7);
    top[column] = std::max(top[column], p.y);
  }
  const auto [low, high] = std::minmax_element(std::begin(top), std::end(top));
  // 400 particles at 0.1 apart cover 3.5 square units packed tight: 1.7 deep over a box 2
  // wide, less what the weight above squeezes out; level within a particle or two.
  EXPECT_GT(*low, 1.2f);
  EXPECT_LT(*high, 1.8f);
  EXPECT_LT(*high - *low, 2.5f * Liquid().spacing());
}

TEST_F(LiquidTest, WaterMeetingLavaIsReportedOnceByEachParticleThatTouches) {
  Basin(1, 2);
  std::vector<ParticleId> lava = Block(LiquidWorld::Lava, {-1, 0}, 20, 2);
  Run(0.5f);
  const ParticleId water = Liquid().Spawn(LiquidWorld::Water, {0.05f, 1.0f});
  std::vector<LiquidMeeting> met;
  Liquid().onMeeting = [&](const LiquidMeeting& m) { met.push_back(m); };
  Run(1);
  int byWater = 0;
  for (const LiquidMeeting& m : met) {
    EXPECT_NE(Liquid().materialOf(m.particle), Liquid().materialOf(m.other));
    if (m.particle == water) {
      ++byWater;
      EXPECT_EQ(Liquid().materialOf(m.other), LiquidWorld::Lava);
    }
  }
  EXPECT_EQ(byWater, 1) << "a drop resting on lava meets it once";
  EXPECT_GE(met.size(), 2u) << "the lava it landed on reports meeting water too";
}

TEST_F(LiquidTest, LavaSinksUnderWater) {
  Basin(0.5f, 3);
  Block(LiquidWorld::Water, {-0.5f, 0}, 10, 6);
  std::vector<ParticleId> lava = Block(LiquidWorld::Lava, {-0.5f, 0.7f}, 10, 3);
  Run(4);
  float mean = 0;
  for (ParticleId id : lava) mean += Liquid().position(id).y / lava.size();
  EXPECT_LT(mean, 0.4f) << "the heavier liquid ends below the lighter";
}

// The scene of a round in miniature: a chamber, water poured onto lava, a floating crate.
std::vector<float> RunScene() {
  Engine engine;
  auto wall = [](Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create("Wall");
    g->transform->localPosition = {at.x, at.y, 0};
    g->AddComponent<BoxCollider2D>()->size = size;
  };
  wall({0, -0.25f}, {3, 0.5f});
  wall({-1.25f, 1.5f}, {0.5f, 3});
  wall({1.25f, 1.5f}, {0.5f, 3});
  GameObject* crate = GameObject::Create("Crate");
  crate->transform->localPosition = {0.3f, 1.5f, 0};
  crate->AddComponent<Rigidbody2D>()->mass = 0.1f;
  crate->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
  LiquidWorld& liquid = LiquidWorld::Get();
  for (int i = 0; i < 200; ++i) liquid.Spawn(LiquidWorld::Lava, {-0.95f + (i % 19) * 0.1f, 0.05f + (i / 19) * 0.1f});
  for (int f = 0; f < 150; ++f) {
    if (f < 100) liquid.Spawn(LiquidWorld::Water, {-0.5f + (f % 5) * 0.1f, 2.5f}, {0.5f, -1});
    engine.RunFrames(1, 0.02f);
  }
  std::vector<float> state;
  for (Vec2 p : liquid.slotPositions()) state.insert(state.end(), {p.x, p.y});
  for (Vec2 v : liquid.slotVelocities()) state.insert(state.end(), {v.x, v.y});
  const Vec2 c = crate->GetComponent<Rigidbody2D>()->position();
  state.insert(state.end(), {c.x, c.y});
  return state;
}

TEST(LiquidDeterminism, TwoRunsOfTheSameSceneAreBitEqual) {
  const std::vector<float> a = RunScene();
  const std::vector<float> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace qm::test
