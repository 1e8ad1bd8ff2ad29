// Engine core costs: copying a level-sized template, and one frame of a busy scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Reflect.h"

using namespace qm;

namespace {
class Piece : public Component {
 public:
  float speed = 1;
  Vec2 from, to;
  ObjectRef<GameObject> partner;
  ObjectRef<Transform> anchor;
  std::vector<ObjectRef<GameObject>> links;
};
QM_FIELDS(Piece, speed, from, to, partner, anchor, links)

class Ticker : public Component {
 public:
  float t = 0;
  void Update() override { t += Time::deltaTime; }
};
QM_TYPE(Ticker)

class Waiter : public Component {
 public:
  int ticks = 0;
  Routine DoLoop() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};
QM_TYPE(Waiter)

// A level-shaped template: 30 groups of 10 objects, each with a couple of components whose
// references point across the tree.
GameObject* BuildTemplate() {
  GameObject* root = GameObject::Create("Level", Prefab::StagingRoot());
  GameObject* prev = root;
  for (int g = 0; g < 30; ++g) {
    GameObject* group = GameObject::Create("Group " + std::to_string(g), root);
    for (int i = 0; i < 9; ++i) {
      GameObject* o = GameObject::Create("Piece", group);
      o->transform->localPosition = {static_cast<float>(i), static_cast<float>(g), 0};
      Piece* p = o->AddComponent<Piece>();
      p->partner = prev;
      p->anchor = group->transform;
      p->links = {root, group};
      o->AddComponent<Ticker>();
      prev = o;
    }
  }
  return root;
}
}  // namespace

static void BM_InstantiateAndDestroy300Objects(benchmark::State& state) {
  Engine engine;
  GameObject* tmpl = BuildTemplate();
  for (auto _ : state) {
    GameObject* copy = Instantiate(tmpl);
    Destroy(copy);
    engine.Frame(1.0f / 60.0f);
  }
  state.counters["objects"] = 301;
}
BENCHMARK(BM_InstantiateAndDestroy300Objects)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_Frame2000UpdatesAnd200Routines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 2000; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  for (int i = 0; i < 200; ++i) {
    Waiter* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->DoLoop());
  }
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame2000UpdatesAnd200Routines)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A level's nesting (level, round, group, piece and its parts: seven deep), 300 leaves whose
// world pose is read the way the physics sync and the sprites read it each step: position,
// rotation, scale and the matrix, with one group moved between reads as a moving platform is.
static void BM_WorldPoseReadsSevenDeep(benchmark::State& state) {
  Engine engine;
  GameObject* top = GameObject::Create("Level");
  std::vector<GameObject*> leaves, groups;
  for (int g = 0; g < 10; ++g) {
    GameObject* chain = top;
    for (int d = 0; d < 4; ++d) {
      chain = GameObject::Create("Link", chain);
      chain->transform->localPosition = {0.5f, 0.25f, 0};
      chain->transform->localRotation = 3;
    }
    groups.push_back(chain);
    for (int i = 0; i < 30; ++i) {
      GameObject* piece = GameObject::Create("Piece", chain);
      GameObject* part = GameObject::Create("Part", piece);
      part->transform->localPosition = {static_cast<float>(i) * 0.1f, 0, 0};
      leaves.push_back(part);
    }
  }
  float sum = 0;
  int step = 0;
  for (auto _ : state) {
    groups[static_cast<size_t>(step++ % 10)]->transform->localPosition.x += 0.01f;
    for (GameObject* leaf : leaves) {
      const Transform* t = leaf->transform;
      sum += t->position().x + t->rotation() + t->lossyScale().x + t->LocalToWorldMatrix().tx;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["reads"] = 4.0 * static_cast<double>(leaves.size());
}
BENCHMARK(BM_WorldPoseReadsSevenDeep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
