// Cost of the canvas per frame: drawing the sample result screen, laying out a changing
// counter text (glyphs already cached), and finding the element under a press.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace qm;

namespace {
// Loads the sample scene on a device that draws nothing and runs it for a while, so the benchmarks
// start from a screen already in play. The engine owns the systems; device and ui are borrowed
// pointers, usable only while it lives.
struct SampleScreen {
  Engine engine;
  NullRenderDevice* device = nullptr;
  UISystem* ui = nullptr;
  SampleScreen() {
    auto d = std::make_unique<NullRenderDevice>(1080, 1920);
    // Taken before the move, which leaves d null.
    device = d.get();
    engine.GetSystem<RenderSystem>().SetDevice(std::move(d));
    std::vector<std::string> errors;
    // Stops the program rather than timing an empty screen.
    if (!Prefab::LoadSceneFile("scenes/ui_sample.json", errors)) std::abort();
    engine.RunFrames(30);
    ui = &engine.GetSystem<UISystem>();
  }
};
}  // namespace

static void BM_DrawSampleScreen(benchmark::State& state) {
  SampleScreen s;
  for (auto _ : state) {
    s.device->Reset();
    s.ui->Draw(*s.device);
    benchmark::DoNotOptimize(s.ui->lastFrame().triangles);
  }
  // Read after the loop, so these describe the last frame drawn.
  state.counters["drawCalls"] = s.ui->lastFrame().drawCalls;
  state.counters["triangles"] = s.ui->lastFrame().triangles;
}
BENCHMARK(BM_DrawSampleScreen);

static void BM_CounterTextRelayout(benchmark::State& state) {
  SampleScreen s;
  Text* text = GameObject::Find("Canvas/HUD/Coins/Amount")->GetComponent<Text>();
  // Fetched once, so the loop times only setting and laying out the text.
  UINode node = text->GetComponent<RectTransform>()->Node();
  int coins = 1000;
  for (auto _ : state) {
    // The number changes on each pass, so consecutive passes never lay out the same text. It runs
    // from 1000 to 9999, then wraps to 0.
    text->SetText("<sprite=0> " + std::to_string(coins++ % 10000));
    benchmark::DoNotOptimize(text->Layout(node).items.size());
  }
}
BENCHMARK(BM_CounterTextRelayout);

static void BM_RaycastPress(benchmark::State& state) {
  SampleScreen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->Raycast({760, 380}));
}
BENCHMARK(BM_RaycastPress);

BENCHMARK_MAIN();
