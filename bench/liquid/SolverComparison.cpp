// The scene of a heavy water round at growing sizes: a walled chamber, a third of the liquid a
// pool of lava at the bottom, the rest water poured in from the top over the first 1.5 s, and
// a light chest that ends up floating. Each count is run twice in one go, once with every drop
// a Box2D body (a circle of the game's smallest drop radius, 0.1, on the liquid layer, rotation
// frozen, as the drop template is built) and once with the particle solver, and one physics
// step (0.02 s) per engine frame is timed: median, 99th percentile and worst, and the median per
// particle. The drops here carry no game rules, so both paths time the liquid's physics alone.
// With the solver, both bodies' metaball surfaces are then built from its positions, timed apart.
#include "bench/liquid/SolverComparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MetaballRenderer.h"

namespace quill::bench {

namespace {

constexpr float Step = 0.02f;
constexpr int Steps = 200;
constexpr int PourSteps = 75;

struct Timing {
  double median = 0, p99 = 0, worst = 0;
  double surfaceMedian = 0, surfaceWorst = 0;  // both bodies' metaball surfaces, solver only
};

struct Chamber {
  float halfWidth;
  float height = 8;
};

void Wall(qm::Vec2 at, qm::Vec2 size) {
  auto* go = qm::GameObject::Create("Wall");
  go->tag = "Ground";
  go->transform->localPosition = {at.x, at.y, 0};
  go->AddComponent<qm::BoxCollider2D>()->size = size;
}

// Room for the biggest pour at the old drops' size, so neither path overflows.
Chamber BuildChamber(int particles) {
  Chamber c{1 + particles / 500.0f};
  Wall({0, -0.25f}, {2 * c.halfWidth + 1, 0.5f});
  Wall({-c.halfWidth - 0.25f, c.height / 2}, {0.5f, c.height});
  Wall({c.halfWidth + 0.25f, c.height / 2}, {0.5f, c.height});
  auto* chest = qm::GameObject::Create("Chest");
  chest->transform->localPosition = {0.3f, 3, 0};
  auto* body = chest->AddComponent<qm::Rigidbody2D>();
  body->mass = 0.5f * 0.6f * 0.4f;  // half as dense as water
  chest->AddComponent<qm::BoxCollider2D>()->size = {0.6f, 0.4f};
  return c;
}

// Where the i-th particle of a body of `count` goes: lava packed from the floor up, water in
// rows across the top, `perRow` a row.
qm::Vec2 Slot(int i, int perRow, float spacing, float halfWidth, float y0) {
  return {-halfWidth + spacing * (0.5f + i % perRow), y0 + spacing * (0.5f + i / perRow)};
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Times each step; `after`, when given, is timed on its own (the surfaces).
Timing Measure(const std::function<void(int step)>& before, qm::Engine& engine,
               const std::function<void()>& after = nullptr) {
  std::vector<double> ms, surface;
  ms.reserve(Steps);
  for (int s = 0; s < Steps; ++s) {
    before(s);
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(Step);
    ms.push_back(Since(t0));
    if (!after) continue;
    const auto t1 = std::chrono::steady_clock::now();
    after();
    surface.push_back(Since(t1));
  }
  std::sort(ms.begin(), ms.end());
  Timing t{ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
  if (!surface.empty()) {
    std::sort(surface.begin(), surface.end());
    t.surfaceMedian = surface[surface.size() / 2];
    t.surfaceWorst = surface.back();
  }
  return t;
}

Timing RunBodies(int particles) {
  qm::Engine engine;
  const Chamber c = BuildChamber(particles);
  const float d = 0.2f;  // a drop's diameter
  const int perRow = static_cast<int>(2 * c.halfWidth / d);
  const int lava = particles / 3, water = particles - lava;
  auto drop = [](qm::Vec2 at, qm::Vec2 v) {
    auto* go = qm::GameObject::Create("Drop");
    go->tag = "Metaball_liquid";
    go->layer = 4;
    go->transform->localPosition = {at.x, at.y, 0};
    auto* body = go->AddComponent<qm::Rigidbody2D>();
    body->freezeRotation = true;
    body->mass = 0.04f;
    body->SetVelocity(v);
    go->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
  };
  for (int i = 0; i < lava; ++i) drop(Slot(i, perRow, d, c.halfWidth, 0), {});
  int poured = 0;
  return Measure(
      [&](int step) {
        const int due = step < PourSteps ? water * (step + 1) / PourSteps : water;
        for (; poured < due; ++poured) drop(Slot(poured % perRow, perRow, d, c.halfWidth, c.height - 1.5f), {0, -2});
      },
      engine);
}

Timing RunSolver(int particles) {
  qm::Engine engine;
  const Chamber c = BuildChamber(particles);
  qm::LiquidWorld& liquid = qm::LiquidWorld::Get();
  const float d = liquid.spacing();
  const int perRow = static_cast<int>(2 * c.halfWidth / d);
  const int lava = particles / 3, water = particles - lava;
  // Each body is known to the solver by its own key, as a round's bodies are.
  constexpr int BodyKeys[2] = {1, 2};
  for (int i = 0; i < lava; ++i)
    liquid.Spawn(qm::LiquidWorld::Lava, Slot(i, perRow, d, c.halfWidth, 0), {}, qm::LiquidWorld::DefaultLayer,
                 BodyKeys[qm::LiquidWorld::Lava]);
  // Each body's surface straight from the solver's positions, as a round draws it.
  qm::MetaballRenderer* surfaces[2];
  for (auto*& s : surfaces) s = qm::GameObject::Create("Surface")->AddComponent<qm::MetaballRenderer>();
  std::vector<qm::Vec2> drawn;
  int poured = 0;
  return Measure(
      [&](int step) {
        const int due = step < PourSteps ? water * (step + 1) / PourSteps : water;
        // Each step's share in a row of its own, so a pour never lands on its own last row.
        for (int k = 0; poured < due; ++poured, ++k)
          liquid.Spawn(qm::LiquidWorld::Water, Slot(k, perRow, d, c.halfWidth, c.height - 1.5f), {0, -2},
                       qm::LiquidWorld::DefaultLayer, BodyKeys[qm::LiquidWorld::Water]);
      },
      engine,
      [&] {
        for (int m : {qm::LiquidWorld::Water, qm::LiquidWorld::Lava}) {
          liquid.CollectBody(BodyKeys[m], drawn);
          surfaces[m]->SetDrops(drawn, liquid.particleRadius());
          surfaces[m]->BuildSurface();
        }
      });
}

}  // namespace

void RunSolverComparison() {
  std::printf("liquid step, one physics step (0.02 s) per frame, %d steps, pour over the first %d\n", Steps, PourSteps);
  std::printf("%9s | %28s | %28s | %9s\n", "particles", "bodies: median / p99 / worst ms", "solver: median / p99 / worst ms",
              "new/old");
  for (int n : {150, 300, 600, 1000, 2000}) {
    const Timing old = RunBodies(n);
    const Timing now = RunSolver(n);
    std::printf("%9d | %8.3f %8.3f %8.3f %s | %8.3f %8.3f %8.3f %s | %9.3f\n", n, old.median, old.p99, old.worst, " ",
                now.median, now.p99, now.worst, " ", now.median / old.median);
    std::printf("%9s | %22.3f us/particle | %22.3f us/particle | surfaces %.3f ms median, %.3f worst\n", "",
                old.median * 1000 / n, now.median * 1000 / n, now.surfaceMedian, now.surfaceWorst);
    std::fflush(stdout);
  }
}

}  // namespace quill::bench
