/*
 * Checks how liquid particles and physics colliders act on each other: solids hold back fast or
 * squeezed particles, bodies float or get pushed, and contacts, sensors and ignored layers are
 * honoured. The shared fixture supplies the helpers that build basins, walls and blocks of liquid
 * and that run simulated time. A test builds its scene, often lets it settle, then runs it and
 * measures positions or speeds. Where a fault could show for a moment only, the test advances one
 * Step at a time and checks, or keeps the extreme value, after each.
 */
#include <cmath>
#include <ostream>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/liquid/LiquidFixture.h"

namespace qm::test {
namespace {

struct Obstacle {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*build)(GameObject*);
  float farSide;  // x of the obstacle's right-hand face
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name; }

// Tall obstacles centred on x = 0 that a particle flying right must not get past; a round
// pin stands in a column of them, so that none can slip round.
const Obstacle Obstacles[] = {
    {"wall 0.4 wide", [](GameObject* g) { g->AddComponent<BoxCollider2D>()->size = {0.4f, 3}; }, 0.2f},
    {"pin 0.16 wide", [](GameObject* g) { g->AddComponent<BoxCollider2D>()->size = {0.16f, 3}; }, 0.08f},
    {"round pins 0.16 across",
     [](GameObject* g) {
       // Pins of radius 0.08 set 0.16 apart just touch, with centres from -1.5 up to 1.54.
       for (int i = 0; i < 20; ++i) {
         auto* pin = g->AddComponent<CircleCollider2D>();
         pin->radius = 0.08f;
         pin->offset = {0, -1.5f + i * 0.16f};
       }
     },
     0.08f},
    {"edge", [](GameObject* g) { g->AddComponent<EdgeCollider2D>()->points = {{0, -1.5f}, {0, 1.5f}}; }, 0.0f},
    {"thin triangle",
     [](GameObject* g) { g->AddComponent<PolygonCollider2D>()->SetPoints({{-0.08f, -1.5f}, {0.08f, -1.5f}, {0, 1.5f}}); },
     0.08f},
};

// LiquidTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Tunnelling : public LiquidTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(Tunnelling, ParticlesAtTheFastestSpeedStayOnTheNearSide) {
  // Without gravity the particles fly straight, so the angle alone decides where they hit.
  PhysicsWorld::Get().SetGravity({0, 0});
  GameObject* g = GameObject::Create(GetParam().name);
  GetParam().build(g);
  // A stream of particles from several heights and angles, all at 12 units a second.
  std::vector<ParticleId> ids;
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 3; ++col) {
      // Angles run from -0.6 to 0.6 radians and heights from -0.8 to 0.8. The widest path starts
      // at (-0.86, 0.8) and climbs about 0.59 on its way to x = 0, so it arrives near 1.39, still
      // within the obstacle's 1.5.
      const float angle = (row - 4) * 0.15f;
      ids.push_back(Liquid().Spawn(LiquidWorld::Water, {-0.6f - col * 0.13f, -0.8f + row * 0.2f},
                                   Vec2{std::cos(angle), std::sin(angle)} * 12));
    }
  // At 12 units a second a particle covers 0.24 in a step of 0.02, more than the width of a pin,
  // so testing for overlap only at the end of a step could miss the obstacle.
  for (int step = 0; step < 40; ++step) {
    Run(Step);
    for (ParticleId id : ids) ASSERT_LT(Liquid().position(id).x, GetParam().farSide) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Tunnelling, ::testing::ValuesIn(Obstacles),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "wall
                           // 0.4 wide" becomes wall_0_4_wide. The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

struct FloatCase {
  const char* name;
  float density;  // of the box, against water's 1
  bool floats;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class Buoyancy : public LiquidTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(Buoyancy, ABoxDroppedIntoAPoolFloatsWhenLighterThanWater) {
  Basin(1.5f, 2.5f);
  Block(LiquidWorld::Water, {-1.5f, 0}, 30, 12);  // 1.2 deep
  // Lets the pool come to rest, so that the box meets a level surface.
  Run(1.5f);
  GameObject* box = GameObject::Create("Chest");
  box->transform->localPosition = {0, 2.0f, 0};
  auto* body = box->AddComponent<Rigidbody2D>();
  // Mass is density times area: the 0.5 × 0.5 box weighs 0.075 as cork and 1.0 as stone.
  body->mass = GetParam().density * 0.5f * 0.5f;
  // An upright box keeps its centre 0.25 above its underside, which the height limits below rely
  // on.
  body->freezeRotation = true;
  box->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  // Starts above the drop height of 2, so the first step replaces it.
  float lowest = 10;
  for (int i = 0; i < 200; ++i) {
    Run(Step);
    lowest = std::min(lowest, body->position().y);
  }
  const float y = body->position().y;
  if (GetParam().floats) {
    EXPECT_LT(lowest, 1.2f) << "the drop should plunge it under the surface";
    EXPECT_GT(y, 0.9f) << "a light box rides on the surface (1.2 deep)";
    EXPECT_GT(y, lowest + 0.1f) << "it came back up";
  } else {
    // Flat on the floor its centre is at 0.25, so the limit leaves some room for water caught
    // underneath.
    EXPECT_LT(y, 0.5f) << "a heavy box ends on the floor";
  }
  EXPECT_LT(MaxSpeed(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Buoyancy,
                         ::testing::Values(FloatCase{"cork", 0.3f, true}, FloatCase{"light_wood", 0.6f, true},
                                           FloatCase{"stone", 4.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiquidTest, ADynamicBodyIsPushedByAStreamOfParticles) {
  PhysicsWorld::Get().SetGravity({0, 0});
  GameObject* box = GameObject::Create("Crate");
  box->transform->localPosition = {1, 0, 0};
  auto* body = box->AddComponent<Rigidbody2D>();
  body->mass = 0.5f;
  box->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
  // 0.2 of mass at 5 units a second into a 0.5 box: it must come away with some of that momentum.
  for (int i = 0; i < 20; ++i) Liquid().Spawn(LiquidWorld::Water, {0.2f - i * 0.1f, 0}, {5, 0});
  Run(0.6f);
  EXPECT_GT(body->velocity().x, 0.3f);
  // The water brings 0.2 × 5 = 1.0 of momentum, and 1.0 / 0.5 gives the 2 units a second.
  EXPECT_LT(body->velocity().x, 2.0f) << "no more than all the water's momentum";
}

// Water turning to rock leaves rocks where drops were, inside the pool: the drops they land on
// must make room, not be shot out, and the rocks must sink, not fly.
TEST_F(LiquidTest, RocksAppearingInsideAPoolDoNotThrowTheWaterOrThemselves) {
  Basin(1, 2);
  Block(LiquidWorld::Water, {-1, 0}, 20, 5);
  Run(1);
  std::vector<Rigidbody2D*> rocks;
  for (int k = 0; k < 5; ++k) {
    GameObject* rock = GameObject::Create("Rock");
    // The rocks stand 0.4 apart and reach from 0.19 to 0.41 in height, inside a pool of five rows
    // of drops.
    rock->transform->localPosition = {-0.8f + k * 0.4f, 0.3f, 0};
    auto* body = rock->AddComponent<Rigidbody2D>();
    body->mass = 0.2f;
    rock->AddComponent<CircleCollider2D>()->radius = 0.11f;
    rocks.push_back(body);
  }
  // The maxima are gathered over every step, since a drop or rock thrown out could be slow again
  // by the end.
  float fastestDrop = 0, fastestRock = 0, highestRock = 0;
  for (int i = 0; i < 50; ++i) {
    Run(Step);
    fastestDrop = std::max(fastestDrop, MaxSpeed());
    for (Rigidbody2D* body : rocks) {
      fastestRock = std::max(fastestRock, body->velocity().Magnitude());
      highestRock = std::max(highestRock, body->position().y);
    }
  }
  // A drop shoved aside by a rock's width in one step would leave at 0.2 / 0.02 = 10 units/s.
  EXPECT_LT(fastestDrop, 2.0f);
  EXPECT_LT(fastestRock, 2.0f);
  EXPECT_LT(highestRock, 0.6f) << "no rock leaves the pool upwards";
}

// Rocks roll about in a pit of lava: a drop caught between one and the wall must stay out of
// the wall, whatever order the two are met in.
TEST_F(LiquidTest, ADropSqueezedBetweenARockAndAWallStaysOutOfTheWall) {
  PhysicsWorld::Get().SetGravity({0, 0});
  const float r = Liquid().particleRadius();
  GameObject* rock = GameObject::Create("Rock");
  // The rock's right edge is at 1 - 2r, which leaves a gap of exactly one drop's diameter before
  // the wall.
  rock->transform->localPosition = {1 - 2 * r - 0.11f, 0, 0};
  auto* body = rock->AddComponent<Rigidbody2D>();
  body->mass = 0.2f;
  rock->AddComponent<CircleCollider2D>()->radius = 0.11f;
  // The wall made after the rock, so Box2D reports the wall first.
  Run(Step);
  // Centred on 1.25 and 0.5 wide, so its near face is at x = 1. The drop made next, with its
  // centre at 1 - r, touches both wall and rock.
  Wall({1.25f, 0}, {0.5f, 2}, "Right");
  const ParticleId drop = Liquid().Spawn(LiquidWorld::Lava, {1 - r, 0});
  float deepest = 0;
  for (int i = 0; i < 30; ++i) {
    // Set again before each step, because contact would slow the rock and ease the squeeze.
    body->SetVelocity({3, 0});
    Run(Step);
    // Measures how far the drop's centre is past the face at x = 1; starting from 0, it only
    // records positions inside the wall.
    deepest = std::max(deepest, Liquid().position(drop).x - 1);
  }
  EXPECT_LE(deepest, 0.0f) << "the drop's centre went into the wall";
}

TEST_F(LiquidTest, AKinematicPaddleSweepsThroughAPoolWithoutAParticleInsideIt) {
  Basin(1.5f, 2);
  Block(LiquidWorld::Water, {-1.5f, 0}, 30, 6);
  Run(1);
  GameObject* paddle = GameObject::Create("Paddle");
  paddle->transform->localPosition = {-1.2f, 0.35f, 0};
  auto* body = paddle->AddComponent<Rigidbody2D>();
  // A kinematic body keeps the velocity it is given, however much water stands in its way.
  body->bodyType = RigidbodyType2D::Kinematic;
  paddle->AddComponent<BoxCollider2D>()->size = {0.16f, 0.5f};
  Run(Step);
  body->SetVelocity({4, 0});
  const float r = Liquid().particleRadius();
  // 30 steps of 0.02 at 4 units a second carry the paddle 2.4 units, from -1.2 to 1.2, so it stops
  // short of the basin's wall at 1.5.
  for (int step = 0; step < 30; ++step) {
    Run(Step);
    const Vec2 at = body->position();
    // Inside means closer than the paddle's half size plus half a particle radius on both axes at
    // once, so a shallow overlap at the edge is tolerated.
    for (Vec2 p : Liquid().slotPositions())
      ASSERT_FALSE(std::abs(p.x - at.x) < 0.08f + r * 0.5f && std::abs(p.y - at.y) < 0.25f + r * 0.5f)
          << "a particle inside the paddle at step " << step << ": " << p.x << ", " << p.y;
  }
  float ahead = 0;
  for (Vec2 p : Liquid().slotPositions()) ahead += p.x > body->position().x ? 1 : 0;
  EXPECT_GT(ahead, 0) << "the paddle pushes water before it";
}

TEST_F(LiquidTest, TouchingAColliderIsReportedOnceWithTheColliderAndAnImpulse) {
  GameObject* floor = Wall({0, -0.25f}, {4, 0.5f}, "Floor");
  const ParticleId id = Liquid().Spawn(LiquidWorld::Water, {0, 1});
  std::vector<LiquidContact> seen;
  Liquid().onContact = [&](const LiquidContact& c) { seen.push_back(c); };
  Run(1.5f);
  // Has to stop the test on failure, since seen[0] is read next.
  ASSERT_EQ(seen.size(), 1u) << "it lands once and rests";
  EXPECT_EQ(seen[0].particle, id);
  EXPECT_EQ(seen[0].collider, floor->GetComponent<BoxCollider2D>());
  EXPECT_FALSE(seen[0].isTrigger);
  EXPECT_GT(seen[0].normalImpulse, 0);
  // The normal points from the collider towards the particle, here straight up from the floor.
  EXPECT_NEAR(seen[0].normal.y, 1, 1e-3f);
  EXPECT_NEAR(Liquid().position(id).y, Liquid().particleRadius(), 0.02f) << "resting on the floor";
}

TEST_F(LiquidTest, ASensorEntryIsReportedOncePerParticle) {
  GameObject* pad = Wall({0, 1}, {1.2f, 0.6f}, "Pad");
  pad->GetComponent<BoxCollider2D>()->isTrigger = true;
  Wall({0, -0.25f}, {4, 0.5f}, "Floor");
  // Falling through the trigger, and some coming to rest in it.
  std::vector<ParticleId> ids = Block(LiquidWorld::Water, {-0.3f, 2}, 6, 3);
  // These four start inside the pad, which reaches from 0.7 to 1.3 in height, and beginning there
  // has to count as one entry too.
  for (int x = 0; x < 4; ++x) ids.push_back(Liquid().Spawn(LiquidWorld::Water, {-0.2f + x * 0.15f, 1}));
  // Indexed by slot and as long as the pool, so each particle's slot has a counter.
  std::vector<int> entries(Liquid().poolSize(), 0);
  int solid = 0;
  Liquid().onContact = [&](const LiquidContact& c) {
    if (!c.isTrigger) return void(++solid);
    EXPECT_EQ(c.collider, pad->GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.normalImpulse, 0);
    ++entries[c.particle.slot];
  };
  Run(2);
  for (ParticleId id : ids) EXPECT_EQ(entries[id.slot], 1) << "particle " << id.slot;
  // Only the floor is solid here, so this many contacts means that the particles got down to it.
  EXPECT_GE(solid, static_cast<int>(ids.size())) << "the sensor stopped none of them";
}

TEST_F(LiquidTest, IgnoredLayersLetParticlesThrough) {
  GameObject* shelf = Wall({0, 1}, {2, 0.2f}, "Shelf");
  // Set before the first Run, so the shelf is on layer 9 from the first simulated step.
  shelf->layer = 9;
  Wall({0, -0.25f}, {4, 0.5f}, "Floor");
  PhysicsWorld::Get().IgnoreLayerCollision(LiquidWorld::DefaultLayer, 9);
  const ParticleId id = Liquid().Spawn(LiquidWorld::Water, {0, 2});
  Run(1.5f);
  // A shelf that held the particle would keep it above its top at 1.1, so a height under 0.5
  // proves that it fell through to the floor.
  EXPECT_LT(Liquid().position(id).y, 0.5f);
}

}  // namespace
}  // namespace qm::test
