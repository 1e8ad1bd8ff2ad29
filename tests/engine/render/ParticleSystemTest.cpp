/*
 * Checks particle emission, lifetime, motion and bounds by counting and inspecting live particles
 * after set stretches of engine time. The fixture gives each test a fresh engine and a fixed
 * random seed, and its systems start silent, so a test sets bursts or a rate, calls Play and then
 * runs the clock. The curve test at the end needs no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace qm;

namespace {
class Particles : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so its construction cannot disturb the seed.
  Particles() { Random::InitState(7); }
  ParticleSystem* Make(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // Inactive while the component is added and set up, so that activation already finds
    // playOnAwake false.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    go->SetActive(true);
    return ps;
  }
  void Run(float seconds) { engine.RunSeconds(seconds); }
  Engine engine;
};
}  // namespace

TEST_F(Particles, BurstsFireAtTheirTimeEachCycle) {
  ParticleSystem* ps = Make("Burst");
  ps->bursts = {{0, 5}, {0.5f, 3}};
  // Lives outlast the test, so the count only grows: 5 at 0.4 s, 5 + 3 = 8 at 0.6 s, and 8 + 5 =
  // 13 at 1.1 s.
  ps->startLifetime = {10, 10};
  ps->duration = 1;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 5);
  Run(0.4f);
  EXPECT_EQ(ps->particleCount(), 5);
  Run(0.2f);
  EXPECT_EQ(ps->particleCount(), 8);
  Run(0.5f);  // the next cycle's time-0 burst
  EXPECT_EQ(ps->particleCount(), 13);
}

TEST_F(Particles, RateOverTimeAndLifetime) {
  ParticleSystem* ps = Make("Rate");
  ps->rateOverTime = 30;
  ps->startLifetime = {0.5f, 0.5f};
  ps->Play();
  Run(2);
  // Half a second of emission is alive at any time.
  EXPECT_NEAR(ps->particleCount(), 15, 1);
  for (const auto& p : ps->Particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(Particles, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make("Cap");
  ps->maxParticles = 7;
  ps->bursts = {{0, 50}};
  ps->startLifetime = {10, 10};
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(Particles, NonLoopingStopsEmittingAndEndsWhenEmpty) {
  ParticleSystem* ps = Make("Once");
  ps->looping = false;
  ps->duration = 0.5f;
  ps->rateOverTime = 20;
  // Emission ends at 0.5 s, so the last particles live until about 0.8 s: some remain at 0.6 s and
  // none at 1.1 s.
  ps->startLifetime = {0.3f, 0.3f};
  ps->Play();
  Run(0.6f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopAndClearReachChildren) {
  ParticleSystem* parent = Make("Parent");
  ParticleSystem* child = Make("Child", parent->gameObject);
  for (ParticleSystem* ps : {parent, child}) {
    ps->bursts = {{0, 4}};
    ps->startLifetime = {10, 10};
  }
  parent->Play();
  EXPECT_EQ(child->particleCount(), 4);
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
  EXPECT_EQ(child->particleCount(), 4);  // stopping lets live particles finish
  // Passing false keeps the clear to the parent alone, unlike Play and Stop above, which reach the
  // child by default.
  parent->Clear(false);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 4);
  parent->Stop(true, true);
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(Particles, GravityAndShapeDirection) {
  ParticleSystem* ps = Make("Fountain");
  ps->shape = EmitShape::Cone;
  // With no angle and no radius the single particle has one possible start and direction, so exact
  // values can be expected.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = {2, 2};
  ps->gravityModifier = 1;
  ps->startLifetime = {10, 10};
  ps->transform->localRotation = -90;  // emits along +x now
  ps->simulationSpace = SimulationSpace::World;
  ps->bursts = {{0, 1}};
  ps->Play();
  Run(0.5f);
  const auto& p = ps->Particles().at(0);
  EXPECT_NEAR(p.velocity.x, 2, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.05f);
  EXPECT_GT(p.position.x, 0.9f);
}

TEST_F(Particles, LocalParticlesFollowTheEmitterWorldOnesStay) {
  ParticleSystem* local = Make("Local");
  ParticleSystem* world = Make("World");
  world->simulationSpace = SimulationSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    ps->startSpeed = {0, 0};
    ps->startLifetime = {10, 10};
    ps->shapeRadius = 0;
    ps->bursts = {{0, 1}};
    ps->Play();
    // Moved after the time-0 burst and with no frame run, so only the simulation space can
    // separate the two bounds.
    ps->transform->localPosition = {3, 0, 0};
  }
  WorldBounds b;
  ASSERT_TRUE(local->GetBounds(b));
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 3, 1e-4f);
  ASSERT_TRUE(world->GetBounds(b));
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 0, 1e-4f);
}

TEST(ParticleCurves, GradientAndCurveInterpolateUnsortedKeys) {
  // Keys are given last first; at 0.25 red and alpha are a quarter of the way from 1 to 0, hence
  // 0.75.
  Gradient g{{{1, Color(0, 0, 1, 0)}, {0, Color(1, 0, 0, 1)}}};
  Color mid = g.Evaluate(0.25f);
  EXPECT_NEAR(mid.r, 0.75f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.75f, 1e-5f);
  EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
  Curve c{{{0.5f, 2}, {1, 0}}};
  // Before its first key the curve holds that key's value, and with no keys it yields 1.
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 2);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1);
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 1);
}
