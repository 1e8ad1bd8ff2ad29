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

// Arg: the block's width in pixels (100 pixels a unit, a quarter as tall as it is wide).
static void BM_ErasableStamp(benchmark::State& state) {
  Engine engine;
  const int w = static_cast<int>(state.range(0)), h = w / 4;
  GameObject* go = GameObject::Create("Earth");
  go->SetActive(false);
  auto* earth = go->AddComponent<ErasableSprite>();
  earth->SetSprite(Sprite::Create(Earth(w, h), 100));
  go->SetActive(true);
  const float halfW = static_cast<float>(w) / 200.0f, halfH = static_cast<float>(h) / 200.0f;
  Random::InitState(5);
  for (auto _ : state) {
    // A finger's width, as the dig tool stamps along a drag; small enough that the block
    // lasts the whole run.
    const Vec2 at{Random::Range(-halfW, halfW), Random::Range(-halfH, halfH)};
    benchmark::DoNotOptimize(earth->Stamp(at, {0.12f, 0.12f}, 0, StampShape::Round, 0.05f));
  }
  state.counters["pixels"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_ErasableStamp)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);
