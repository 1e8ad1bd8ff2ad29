// A settling pile of liquid-sized drops: the same scene stepped through the bridge and in
// bare Box2D, so the cost the bridge adds shows as a ratio per pile size.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float DropRadius = 0.1f;
constexpr float BoxWidth = 5;
constexpr float StepSeconds = 0.02f;
constexpr int TimedSteps = 200;  // four seconds after release: the fall and most of the settling

struct Wall {
  float x, y, w, h;
};
constexpr Wall Walls[] = {{0, -0.5f, BoxWidth + 2, 1}, {-BoxWidth / 2 - 0.5f, 10, 1, 22}, {BoxWidth / 2 + 0.5f, 10, 1, 22}};

std::vector<std::pair<float, float>> DropPositions(int n) {
  std::vector<std::pair<float, float>> out;
  const float spacing = 2.2f * DropRadius;
  int perRow = static_cast<int>((BoxWidth - 2 * DropRadius) / spacing);
  for (int i = 0; i < n; ++i) {
    int row = i / perRow, col = i % perRow;
    float x = -BoxWidth / 2 + DropRadius + 0.01f + spacing * static_cast<float>(col) + (row % 2 ? spacing * 0.5f : 0);
    if (x > BoxWidth / 2 - DropRadius) x -= spacing;
    out.push_back({x, 0.2f + spacing * static_cast<float>(row)});
  }
  return out;
}

enum class Side { Raw, Bridge, BridgeListening };

// Mean seconds per step, by side and drop count.
std::map<std::pair<Side, int>, double>& Results() {
  static std::map<std::pair<Side, int>, double> r;
  return r;
}

void Record(benchmark::State& state, Side side, double seconds, int64_t steps) {
  state.counters["us/step"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(steps));
  Results()[{side, static_cast<int>(state.range(0))}] = seconds / static_cast<double>(steps);
}

// What a liquid drop's own handler costs the dispatch: every contact of the pile is tracked
// and its callbacks delivered.
class DropHandler final : public qm::Component {
 public:
  int enters = 0;
  void OnCollisionEnter2D(const qm::Collision2D& c) override { enters += c.contactCount; }
};

void RunBridge(benchmark::State& state, bool listening) {
  int n = static_cast<int>(state.range(0));
  double total = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<qm::Engine>();
    for (const Wall& w : Walls) {
      qm::GameObject* g = qm::GameObject::Create("Wall");
      g->transform->localPosition = {w.x, w.y, 0};
      g->AddComponent<qm::BoxCollider2D>()->size = {w.w, w.h};
    }
    for (auto [x, y] : DropPositions(n)) {
      qm::GameObject* g = qm::GameObject::Create("Drop");
      g->transform->localPosition = {x, y, 0};
      g->AddComponent<qm::Rigidbody2D>();
      g->AddComponent<qm::CircleCollider2D>()->radius = DropRadius;
      if (listening) g->AddComponent<DropHandler>();
    }
    qm::PhysicsWorld& world = qm::PhysicsWorld::Get();
    world.OnPhysicsStep(StepSeconds);  // release: the first step builds what was configured
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedSteps; ++i) world.OnPhysicsStep(StepSeconds);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    total += s;
    steps += TimedSteps;
    benchmark::DoNotOptimize(world.trackedContactCount());
  }
  Record(state, listening ? Side::BridgeListening : Side::Bridge, total, steps);
}

void BM_Bridge(benchmark::State& state) { RunBridge(state, false); }
void BM_BridgeListening(benchmark::State& state) { RunBridge(state, true); }

void BM_RawBox2D(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  double total = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    b2World world(b2Vec2(0, -9.81f));
    for (const Wall& w : Walls) {
      b2BodyDef def;
      def.position.Set(w.x, w.y);
      b2PolygonShape box;
      box.SetAsBox(w.w / 2, w.h / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      world.CreateBody(&def)->CreateFixture(&fd);
    }
    b2CircleShape circle;
    circle.m_radius = DropRadius;
    for (auto [x, y] : DropPositions(n)) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x, y);
      def.angularDamping = 0.05f;  // the bridge's default angular drag
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1.0f / (b2_pi * DropRadius * DropRadius);  // mass 1, as the bridge's default
      fd.friction = 0.4f;
      world.CreateBody(&def)->CreateFixture(&fd);
    }
    world.Step(StepSeconds, 8, 3);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedSteps; ++i) world.Step(StepSeconds, 8, 3);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    total += s;
    steps += TimedSteps;
    benchmark::DoNotOptimize(world.GetContactCount());
  }
  Record(state, Side::Raw, total, steps);
}

constexpr int Sizes[] = {150, 300, 600, 1200};

}  // namespace

int main(int argc, char** argv) {
  // Each size runs raw then bridge back to back, so both sides of a ratio see the same load.
  for (int n : Sizes) {
    benchmark::RegisterBenchmark("RawBox2D", BM_RawBox2D)->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("Bridge", BM_Bridge)->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("BridgeListening", BM_BridgeListening)
        ->Arg(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%8s %12s %12s %8s %12s %8s\n", "drops", "raw us", "bridge us", "ratio", "listening us", "ratio");
  for (int n : Sizes) {
    auto& r = Results();
    if (!r.count({Side::Raw, n}) || !r.count({Side::Bridge, n}) || !r.count({Side::BridgeListening, n})) continue;
    double raw = r[{Side::Raw, n}], bridge = r[{Side::Bridge, n}], listening = r[{Side::BridgeListening, n}];
    std::printf("%8d %12.1f %12.1f %8.3f %12.1f %8.3f\n", n, raw * 1e6, bridge * 1e6, bridge / raw, listening * 1e6,
                listening / raw);
  }
  return 0;
}
