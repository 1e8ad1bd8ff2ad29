// One dig into a level-sized block of earth: the mask, the picture and the collider's
// outlines, as a stamp does them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ErasableSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace qm;

namespace {
std::shared_ptr<Texture> Earth(int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = t->Pixel(x, y);
      p[0] = 120, p[1] = 80, p[2] = 40, p[3] = 255;
    }
  return t;
}
}  // namespace

// Arg: the block's width in pixels (100 pixels a unit, a quarter as tall as it is wide). Each
// iteration digs kStamps times into a fresh block, so the block is as solid in every one.
static void BM_ErasableStamp(benchmark::State& state) {
  constexpr int kStamps = 40;
  Engine engine;
  const int w = static_cast<int>(state.range(0)), h = w / 4;
  const float halfW = static_cast<float>(w) / 200.0f, halfH = static_cast<float>(h) / 200.0f;
  Random::InitState(5);
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* go = GameObject::Create("Earth");
    go->SetActive(false);
    auto* earth = go->AddComponent<ErasableSprite>();
    earth->SetSprite(Sprite::Create(Earth(w, h), 100));
    go->SetActive(true);
    state.ResumeTiming();
    for (int i = 0; i < kStamps; ++i) {
      // A finger's width, as the dig tool stamps along a drag.
      const Vec2 at{Random::Range(-halfW, halfW), Random::Range(-halfH, halfH)};
      benchmark::DoNotOptimize(earth->Stamp(at, {0.12f, 0.12f}, 0, StampShape::Round, 0.25f));
    }
    state.PauseTiming();
    Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  state.counters["s_per_stamp"] =
      benchmark::Counter(kStamps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pixels"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_ErasableStamp)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);
