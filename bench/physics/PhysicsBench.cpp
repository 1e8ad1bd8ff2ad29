// A settling pile of liquid-sized drops: the same scene stepped through the bridge and in
// bare Box2D, so the cost the bridge adds shows as a ratio per pile size. The summary takes
// each side's fastest run: the machine is shared, and other work only ever adds time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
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
#include "engine/physics/CollisionHooks.h"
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

enum class Side { Raw, Bridge, Listening, ListeningUndeclared };

// Seconds per step of the fastest run, by side and drop count.
std::map<std::pair<Side, int>, double>& Results() {
  static std::map<std::pair<Side, int>, double> r;
  return r;
}

void Record(benchmark::State& state, Side side, double seconds, int64_t steps, double best) {
  state.counters["us/step"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(steps));
  state.counters["best us/step"] = benchmark::Counter(best * 1e6);
  auto [it, fresh] = Results().try_emplace({side, static_cast<int>(state.range(0))}, best);
  if (!fresh && best < it->second) it->second = best;
}

// What a liquid drop's own handler costs the dispatch: every contact of the pile is tracked
// and its enters delivered. Declared, as the game's drops are, so its stays are skipped.
class DropHandler final : public qm::Component {
 public:
  int enters = 0;
  void OnCollisionEnter2D(const qm::Collision2D& c) override { enters += c.contactCount(); }
};
QM_COLLISION_HOOKS(DropHandler)

// The same handler left undeclared: every touching contact also gets a stay each step.
class UndeclaredDropHandler final : public qm::Component {
 public:
  int enters = 0;
  void OnCollisionEnter2D(const qm::Collision2D& c) override { enters += c.contactCount(); }
};

template <class Handler>
void RunBridge(benchmark::State& state, Side side) {
  int n = static_cast<int>(state.range(0));
  double total = 0, best = 1e9;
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
      if (side != Side::Bridge) g->AddComponent<Handler>();
    }
    qm::PhysicsWorld& world = qm::PhysicsWorld::Get();
    world.OnPhysicsStep(StepSeconds);  // release: the first step builds what was configured
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedSteps; ++i) world.OnPhysicsStep(StepSeconds);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    total += s;
    best = std::min(best, s / TimedSteps);
    steps += TimedSteps;
    benchmark::DoNotOptimize(world.trackedContactCount());
  }
  Record(state, side, total, steps, best);
}

void BM_Bridge(benchmark::State& state) { RunBridge<DropHandler>(state, Side::Bridge); }
void BM_BridgeListening(benchmark::State& state) { RunBridge<DropHandler>(state, Side::Listening); }
void BM_BridgeListeningUndeclared(benchmark::State& state) {
  RunBridge<UndeclaredDropHandler>(state, Side::ListeningUndeclared);
}

void BM_RawBox2D(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  double total = 0, best = 1e9;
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
    best = std::min(best, s / TimedSteps);
    steps += TimedSteps;
    benchmark::DoNotOptimize(world.GetContactCount());
  }
  Record(state, Side::Raw, total, steps, best);
}

constexpr int Sizes[] = {150, 300, 600, 1200};

}  // namespace

int main(int argc, char** argv) {
  // Each size runs raw then the bridge sides back to back, so the sides of a ratio see the
  // same load.
  for (int n : Sizes) {
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"RawBox2D", BM_RawBox2D},
                                                {"Bridge", BM_Bridge},
                                                {"BridgeListening", BM_BridgeListening},
                                                {"BridgeListeningUndeclared", BM_BridgeListeningUndeclared}};
    // The largest pile takes seconds per run; a few runs give its fastest some meaning.
    double minTime = n >= 1200 ? 8.0 : 1.0;
    for (auto [name, fn] : runs)
      benchmark::RegisterBenchmark(name, fn)->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(minTime);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nus per step, fastest run of each side\n%6s %9s %9s %6s %9s %6s %11s %6s\n", "drops", "raw", "bridge",
              "ratio", "listening", "ratio", "undeclared", "ratio");
  for (int n : Sizes) {
    auto& r = Results();
    auto us = [&](Side s) { return r.count({s, n}) ? r[{s, n}] * 1e6 : 0.0; };
    double raw = us(Side::Raw);
    if (raw <= 0) continue;
    std::printf("%6d %9.1f", n, raw);
    for (Side s : {Side::Bridge, Side::Listening, Side::ListeningUndeclared})
      std::printf(" %*.1f %6.3f", s == Side::ListeningUndeclared ? 11 : 9, us(s), us(s) / raw);
    std::printf("\n");
  }
  return 0;
}
