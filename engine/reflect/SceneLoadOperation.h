#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Json.h"

namespace qm {

class GameObject;

// A scene file loaded in the background, one piece of work per frame: the scene file, then
// each prefab file it uses (nested ones too), then the whole tree built inactive and held
// out of the scenes. `progress` follows that work up to 0.9; the switch to the new scene
// happens (at the end of a frame, as Engine::LoadScene does) once `allowSceneActivation` is
// set, and then `isDone` holds and `progress` is 1. The objects wake only at the switch.
//
//   auto op = SceneLoadOperation::Start("scenes/game.json");
//   op->allowSceneActivation = false;   // hold it back until the loading screen is ready
class SceneLoadOperation : public std::enable_shared_from_this<SceneLoadOperation> {
 public:
  // Steps once per frame, at the start of the frame, on the current engine.
  static std::shared_ptr<SceneLoadOperation> Start(const std::string& relativePath);
  ~SceneLoadOperation();

  bool allowSceneActivation = true;
  // Every prefab file the scene uses (nested ones too) read in one frame instead of one a
  // frame: for a load behind a screen that only waits for it, where each frame given to a
  // small file is a frame the player waits.
  bool isReadInOneFrame = false;
  float progress() const { return shownProgress; }
  bool isDone() const { return stage == Stage::Done; }
  // The file could not be loaded; `errors` says why, and the scene is not switched.
  bool isFailed() const { return stage == Stage::Failed; }
  const std::vector<std::string>& errors() const { return problems; }

  // One piece of work. Called by the engine; calling it by hand only goes faster.
  void Step();

  explicit SceneLoadOperation(std::string relativePath) : scenePath(std::move(relativePath)) {}

 private:
  enum class Stage { ReadScene, ReadPrefabs, Build, Held, Switching, Done, Failed };
  void Collect(const Json& node);
  void Fail();
  void Activate();
  void UpdateProgress();

  std::string scenePath;
  std::string sceneName;
  Stage stage = Stage::ReadScene;
  std::vector<std::string> pendingPrefabs;
  std::set<std::string> seenPrefabs;
  int workDone = 0;
  float shownProgress = 0;
  ObjectRef<GameObject> holder;
  std::vector<std::string> problems;
};

}  // namespace qm
