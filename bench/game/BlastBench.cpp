// bench_blast [ASSETS_DIR]: the shipped bomb going off in the middle of a heap of 200 loose
// bodies on a walled floor, headless, drawn to a null device. Times every frame from the blast
// until the heap has settled (3 s) and prints the median and worst frame and how many bodies
// the blast set moving.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/objects/Bomb.h"

namespace {

constexpr int Bodies = 200;
constexpr float FrameTime = 1.0f / 60;

void Wall(qm::Vec2 centre, qm::Vec2 size) {
  qm::GameObject* go = qm::GameObject::Create("Wall");
  go->tag = "Ground";
  go->transform->localPosition = centre;
  go->AddComponent<qm::BoxCollider2D>()->size = size;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : QM_ASSETS_DIR;
  qm::Log::SetMinimumLevel(qm::Log::Level::Error);
  qm::Log::SetSink([](qm::Log::Level, const std::string&) {});
  qm::Assets::SetRoot(root);
  qm::Engine engine;
  qm::Random::InitState(1);
  auto& render = engine.GetSystem<qm::RenderSystem>();
  auto device = std::make_unique<qm::NullRenderDevice>(540, 960);
  qm::NullRenderDevice* null = device.get();
  render.SetDevice(std::move(device));

  Wall({0, -0.5f}, {5, 1});
  Wall({-2.5f, 3}, {0.4f, 8});
  Wall({2.5f, 3}, {0.4f, 8});
  // The heap: five rows of small stones and crates across the floor, the bomb in their middle.
  std::vector<qm::Rigidbody2D*> heap;
  for (int i = 0; i < Bodies; ++i) {
    const int row = i / 40, col = i % 40;
    float x = -2.1f + 0.105f * static_cast<float>(col) + (row % 2 ? 0.05f : 0);
    if (std::abs(x) < 0.25f) x += x < 0 ? -0.25f : 0.25f;  // room for the bomb
    qm::GameObject* go = qm::GameObject::Create("Loose " + std::to_string(i));
    go->transform->localPosition = qm::Vec2{x, 0.06f + 0.11f * static_cast<float>(row)};
    auto* rb = go->AddComponent<qm::Rigidbody2D>();
    rb->mass = 0.2f;
    if (i % 2)
      go->AddComponent<qm::CircleCollider2D>()->radius = 0.05f;
    else
      go->AddComponent<qm::BoxCollider2D>()->size = {0.09f, 0.09f};
    heap.push_back(rb);
  }
  std::vector<std::string> errors;
  qm::GameObject* bombObject = qm::Prefab::LoadFile("prefabs/bomb.json", nullptr, errors);
  if (!bombObject) {
    std::fprintf(stderr, "bench_blast: %s\n", errors.empty() ? "no bomb prefab" : errors[0].c_str());
    return 1;
  }
  bombObject->transform->localPosition = qm::Vec2{0, 0.19f};
  auto* bomb = bombObject->GetComponent<quill::Bomb>();
  // The heap settles first: the blast is timed, not the pile falling into place.
  for (int f = 0; f < 120; ++f) engine.Frame(FrameTime);

  bomb->Explode();
  std::vector<double> frames;
  int thrown = 0;
  for (int f = 0; f < 180; ++f) {
    auto start = std::chrono::steady_clock::now();
    engine.Frame(FrameTime);
    auto end = std::chrono::steady_clock::now();
    null->Reset();
    frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (f == 3)
      for (qm::Rigidbody2D* rb : heap) thrown += rb->velocity().Magnitude() > 1.0f;
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("blast in a heap of %d loose bodies: %d moving faster than 1 unit/s after 3 frames\n", Bodies, thrown);
  std::printf("%zu frames after the blast: median %.3f ms, worst %.3f ms (frame %ld)\n", frames.size(),
              sorted[sorted.size() / 2], sorted.back(),
              static_cast<long>(std::max_element(frames.begin(), frames.end()) - frames.begin()));
  return 0;
}
