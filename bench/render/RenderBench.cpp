// Metaball contouring per drop count, and whole frames of the sandbox scene drawn by the
// software renderer (the headless and screenshot path).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/MetaballRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"

using namespace qm;

namespace {
// A settled body of liquid: drops a little more than a diameter apart in a pool 2.6 units
// wide (the sandbox cup), rows stacking upwards, jittered as real drops are.
std::vector<Vec2> Pool(int count, float radius) {
  std::vector<Vec2> drops;
  float spacing = radius * 2.1f;
  int columns = static_cast<int>(2.6f / spacing);
  Random::InitState(3);
  for (int i = 0; i < count; ++i) {
    float jitter = radius * 0.3f;
    drops.push_back({-1.3f + (static_cast<float>(i % columns) + 0.5f * static_cast<float>((i / columns) % 2)) * spacing +
                         Random::Range(-jitter, jitter),
                     -1.4f + static_cast<float>(i / columns) * spacing * 0.87f + Random::Range(-jitter, jitter)});
  }
  return drops;
}

void BM_MetaballContour(benchmark::State& state) {
  Engine engine;
  auto* mb = GameObject::Create("Liquid")->AddComponent<MetaballRenderer>();
  std::vector<Vec2> drops = Pool(static_cast<int>(state.range(0)), 0.045f);
  for (auto _ : state) {
    mb->SetDrops(drops, 0.045f);
    mb->BuildSurface();
    benchmark::DoNotOptimize(mb->fillIndices().data());
  }
  state.counters["triangles"] = static_cast<double>(mb->fillIndices().size() / 3);
  state.counters["grid"] = static_cast<double>(mb->field().nx * mb->field().ny);
}
BENCHMARK(BM_MetaballContour)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The sandbox scene drawn offscreen at the phone size, seeded, after `frames` of play; null
// (with the benchmark marked failed) when it does not load.
RenderSystem* StartSandbox(Engine& engine, benchmark::State& state, int frames) {
  Random::InitState(1);
  auto& render = engine.GetSystem<RenderSystem>();
  render.SetDevice(SdlRenderDevice::Offscreen(540, 960));
  std::vector<std::string> errors;
  if (!Prefab::LoadSceneFile("scenes/sandbox.json", errors)) {
    state.SkipWithError("sandbox scene did not load");
    return nullptr;
  }
  engine.RunFrames(frames);
  return &render;
}

// The sandbox after four seconds of play, drawn again and again (no simulation).
void BM_SandboxFrameRender(benchmark::State& state) {
  Engine engine;
  RenderSystem* sandbox = StartSandbox(engine, state, 240);
  if (!sandbox) return;
  RenderSystem& render = *sandbox;
  for (auto _ : state) {
    render.Render();
    render.device()->Present();
  }
  state.counters["drawCalls"] = render.lastFrame().drawCalls;
  state.counters["triangles"] = render.lastFrame().triangles;
}
BENCHMARK(BM_SandboxFrameRender)->Unit(benchmark::kMillisecond);

// A whole frame of the sandbox while the liquid pours: input, physics of 300 drops, the
// liquid surface rebuilt and everything drawn.
void BM_SandboxFullFrame(benchmark::State& state) {
  Engine engine;
  RenderSystem* render = StartSandbox(engine, state, 30);
  if (!render) return;
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    render->device()->Present();
  }
}
BENCHMARK(BM_SandboxFullFrame)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
