// A water round's heaviest moment: 150 drops of water poured onto 150 drops of lava in a walled
// basin, the two bodies turning to rock, each drawn as its own metaball surface. One frame is
// the whole engine frame (physics, contacts, the liquid rules, game logic) plus building both
// surfaces; the median and the worst of 240 frames are reported, and the median of the frames
// with at least 150 drops still in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MetaballRenderer.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/MagmaSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterSpawner.h"
#include "bench/liquid/SolverComparison.h"

using namespace quill;

namespace {

qm::GameObject* Template(qm::GameObject* pool, const std::string& tag) {
  auto* t = qm::GameObject::Create(tag + " template", pool);
  t->SetActive(false);
  t->tag = tag;
  t->layer = 4;
  auto* body = t->AddComponent<qm::Rigidbody2D>();
  body->freezeRotation = true;
  t->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
  if (tag == LiquidDrop::Tag) t->AddComponent<LiquidDrop>();
  return t;
}

template <class Pool>
void MakePool(const std::string& name, const std::string& tag, int fill) {
  auto* pool = qm::GameObject::Create(name)->AddComponent<Pool>();
  pool->prefabs = {Template(pool->gameObject, tag)};
  pool->defaultCounts = {fill};
  pool->Init();
}

void Wall(qm::Vec2 at, qm::Vec2 size) {
  auto* go = qm::GameObject::Create("Wall");
  go->tag = "Ground";
  go->transform->SetPosition(at);
  go->AddComponent<qm::BoxCollider2D>()->size = size;
}

LiquidSpawner* Body(const std::string& name, qm::Vec2 at, qm::Color fill) {
  auto* go = qm::GameObject::Create(name);
  go->SetActive(false);
  go->layer = 4;
  go->transform->SetPosition(at);
  auto* body = go->AddComponent<LiquidSpawner>();
  body->DropCount = 150;
  body->emitSize = {3, 1.2f};
  body->fillColor = fill;
  body->surface = go->AddComponent<qm::MetaballRenderer>();
  go->SetActive(true);
  return body;
}

void BM_WaterMeetsLava(benchmark::State& state) {
  std::vector<double> frames;
  std::vector<double> liquidFrames;  // frames with 150 drops or more in play
  int peakDrops = 0, turnedFrame = -1;
  for (auto _ : state) {
    state.PauseTiming();
    {
      qm::Engine engine;
      qm::Random::InitState(5);
      MakePool<WaterSpawner>("Water pool", LiquidDrop::Tag, 150);
      MakePool<MagmaSpawner>("Lava pool", LiquidDrop::Tag, 150);
      MakePool<RockSpawner>("Rock pool", "Rock", 200);
      engine.RunFrames(1400);  // every pool filled, as in a game that has been open a while
      Wall({0, -3}, {4, 0.4f});
      Wall({-2, -1}, {0.4f, 4.4f});
      Wall({2, -1}, {0.4f, 4.4f});
      LiquidSpawner* lava = Body("Magma", {0, -2}, {1, 0.45f, 0.1f, 1});
      LiquidSpawner* water = Body("Water", {0, 0.5f}, {0.2f, 0.55f, 0.95f, 1});
      state.ResumeTiming();
      for (int f = 0; f < 240; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60);
        lava->surface->BuildSurface();
        water->surface->BuildSurface();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const int inPlay = lava->ActiveDropCount() + water->ActiveDropCount();
        peakDrops = std::max(peakDrops, inPlay);
        if (inPlay >= 150) liquidFrames.push_back(frames.back());
        if (turnedFrame < 0 && water->isRock) turnedFrame = f;
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.back();
  std::sort(liquidFrames.begin(), liquidFrames.end());
  if (!liquidFrames.empty()) state.counters["median_ms_150plus_drops"] = liquidFrames[liquidFrames.size() / 2];
  state.counters["drops_peak"] = peakDrops;
  state.counters["met_at_frame"] = turnedFrame;
}
BENCHMARK(BM_WaterMeetsLava)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The solver comparison first (skipped with --no-comparison), then the game's own frame.
int main(int argc, char** argv) {
  bool compare = true;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--no-comparison") compare = false;
  if (compare) quill::bench::RunSolverComparison();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
