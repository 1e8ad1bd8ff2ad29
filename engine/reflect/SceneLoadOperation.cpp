/*
 * Loads a scene as a small state machine that a per-engine driver advances once a frame. Step
 * reads the scene file, drains the list of prefab files it mentions, builds the tree under the
 * staging root and then waits for permission to switch. Reading prefabs early fills Prefab's file
 * cache ahead of the build. Failures collect in problems and end in the Failed stage without a
 * scene switch.
 */
#include "engine/reflect/SceneLoadOperation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Prefab.h"

namespace qm {
namespace {

constexpr float kLoadedShare = 0.9f;  // the rest of the bar is the switch itself

// Steps every operation in flight once per frame.
class SceneLoadDriver : public EngineSystem {
 public:
  // The driver holds weak references, so dropping the last shared_ptr cancels a load. Stepping the
  // local strong copies keeps each operation alive through its Step and leaves the loop unaffected
  // if operations grows meanwhile.
  void OnInput() override {
    std::vector<std::shared_ptr<SceneLoadOperation>> live;
    for (auto& w : operations)
      if (auto op = w.lock()) live.push_back(std::move(op));
    operations.assign(live.begin(), live.end());
    for (auto& op : live) op->Step();
  }
  std::vector<std::weak_ptr<SceneLoadOperation>> operations;
};

}  // namespace

std::shared_ptr<SceneLoadOperation> SceneLoadOperation::Start(const std::string& relativePath) {
  auto op = std::make_shared<SceneLoadOperation>(relativePath);
  Engine::Current()->GetSystem<SceneLoadDriver>().operations.push_back(op);
  return op;
}

SceneLoadOperation::~SceneLoadOperation() {
  // Dropped before its switch: the built tree is not wanted any more.
  if (GameObject* h = holder.get(); h && Engine::Current()) Object::DestroyImmediate(h);
}

// Walks the whole document, so a "prefab" string counts at any depth. seenPrefabs admits each path
// once, which also ends the walk when prefabs refer to each other in a circle.
void SceneLoadOperation::Collect(const Json& j) {
  if (j.is_object()) {
    if (auto it = j.find("prefab"); it != j.end() && it->is_string() && seenPrefabs.insert(it->get<std::string>()).second)
      pendingPrefabs.push_back(it->get<std::string>());
    for (auto& [key, value] : j.items()) Collect(value);
  } else if (j.is_array()) {
    for (auto& value : j) Collect(value);
  }
}

void SceneLoadOperation::Fail() {
  stage = Stage::Failed;
  for (auto& e : problems) Log::Error(e);
}

// With three prefabs found, the first step gives 0.9 * 1 / (1 + 4) = 0.18, the 4 being three files
// and the build. If the next file reveals eight more, the ratio falls to 0.9 * 2 / 13, and max
// holds the bar at 0.18. The stage comparison relies on the enum's order.
void SceneLoadOperation::UpdateProgress() {
  const int remaining = static_cast<int>(pendingPrefabs.size()) + (stage <= Stage::Build ? 1 : 0);
  // Exactly 0.9 once everything is built, whatever the rounding: callers wait for that value.
  const float p = remaining == 0 ? kLoadedShare : kLoadedShare * static_cast<float>(workDone) / static_cast<float>(workDone + remaining);
  shownProgress = std::max(shownProgress, p);
}

void SceneLoadOperation::Step() {
  std::string error;
  switch (stage) {
    case Stage::ReadScene: {
      const Json* j = Prefab::ReadFile(scenePath, error);
      if (!j) {
        problems.push_back(error);
        return Fail();
      }
      if (!j->is_object() || !j->contains("roots") || !(*j)["roots"].is_array()) {
        problems.push_back(scenePath + ": /: expected {\"scene\": name, \"roots\": [objects]}");
        return Fail();
      }
      sceneName = j->contains("scene") && (*j)["scene"].is_string() ? (*j)["scene"].get<std::string>() : scenePath;
      Collect(*j);
      stage = pendingPrefabs.empty() ? Stage::Build : Stage::ReadPrefabs;
      break;
    }
    case Stage::ReadPrefabs: {
      // This stage is entered with at least one path pending, so back() is valid. Collect may
      // append nested prefabs, which the one-frame mode reads in the same loop.
      do {
        const std::string next = pendingPrefabs.back();
        pendingPrefabs.pop_back();
        // A missing or broken prefab is reported by the build below with the node that uses it.
        if (const Json* j = Prefab::ReadFile(next, error)) Collect(*j);
      } while (isReadInOneFrame && !pendingPrefabs.empty());
      if (pendingPrefabs.empty()) stage = Stage::Build;
      break;
    }
    case Stage::Build: {
      const Json* j = Prefab::ReadFile(scenePath, error);
      // As Prefab::LoadSceneFile: one container, so references may cross between roots.
      Json container = {{"name", "Scene"}, {"children", (*j)["roots"]}};
      GameObject* built = Prefab::BuildInto(container, scenePath, Prefab::StagingRoot(), problems);
      if (!built) return Fail();
      holder = built;
      stage = Stage::Held;
      break;
    }
    // Polled every frame; returning here keeps the wait out of workDone.
    case Stage::Held:
      if (allowSceneActivation) Activate();
      return;
    case Stage::Switching:
    case Stage::Done:
    case Stage::Failed: return;
  }
  ++workDone;
  UpdateProgress();
}

// The stage changes first so that later Steps cannot request the switch again. The callback's
// shared_ptr keeps the operation alive until the switch, even if the caller lets go. The roots
// leave the holder before it is destroyed, as they would otherwise go with it.
void SceneLoadOperation::Activate() {
  stage = Stage::Switching;
  Engine::Current()->LoadScene(sceneName, [self = shared_from_this()] {
    if (GameObject* h = self->holder.get()) {
      Scene& scene = Engine::Current()->activeScene();
      while (h->childCount() > 0) h->GetChild(0)->MoveTo(nullptr, &scene, false);
      Object::DestroyImmediate(h);
    }
    self->stage = Stage::Done;
    self->shownProgress = 1;
  });
}

}  // namespace qm
