/*
 * Steps the engine frame by frame while a SceneLoadOperation reads a scene file and its prefabs,
 * builds the objects and then switches scenes. Progress climbs to 0.9 and waits there until
 * allowSceneActivation permits the switch, which ends it at 1. Until then the old scene stays
 * active, and it also survives a load that fails or is dropped. The tests create the assets folder
 * first, then the engine, and then start the load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Fixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/SceneLoadOperation.h"

using namespace qm;
using fixture::Probe;

namespace {
class SceneAssets {
 public:
  SceneAssets() {
    // The name depends on the process alone, so two of these alive at the same time would share
    // one folder and the first to go would delete it for both.
    dir = std::filesystem::temp_directory_path() / ("qm-sceneload-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    previous = Assets::Root();
    Assets::SetRoot(dir.string());
    Prefab::ClearFileCache();
  }
  // Tests declare this before the Engine, so the engine is already gone when the root is restored
  // and the folder is removed. Emptying the cache here keeps later tests from meeting files of
  // this folder.
  ~SceneAssets() {
    Assets::SetRoot(previous);
    Prefab::ClearFileCache();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  std::filesystem::path dir;
  std::string previous;
};

// Two roots that refer to each other, and two prefabs, one nested in the other.
void WriteGameScene(SceneAssets& a) {
  // The scene needs this prefab twice, once through outer.json and once directly, yet it counts as
  // one file to read.
  a.Write("prefabs/inner.json", R"({"name":"Inner","components":[{"type":"Probe","count":3}]})");
  a.Write("prefabs/outer.json", R"({"name":"Outer","children":[{"prefab":"prefabs/inner.json"}]})");
  a.Write("scenes/game.json", R"({"scene":"Game","roots":[
    {"name":"Managers","components":[{"type":"Probe","other":"Board"}]},
    {"name":"Board","children":[{"prefab":"prefabs/outer.json"},{"prefab":"prefabs/inner.json","name":"Second"}]}]})");
}
}  // namespace

TEST(SceneLoadOperation, ProgressFollowsTheFilesAndTheSwitchWaitsForActivation) {
  SceneAssets assets;
  WriteGameScene(assets);
  Engine engine;
  GameObject* old = GameObject::Create("Loading Screen");
  // Tests as false once its object is destroyed, so the test can ask whether the old scene is
  // gone. The raw pointer could not tell.
  ObjectRef<GameObject> oldRef = old;
  auto op = SceneLoadOperation::Start("scenes/game.json");
  // Set before the first frame, for otherwise the load would be free to switch scenes as soon as
  // the build is done.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    engine.Frame(1.0f / 60);
    seen.push_back(op->progress());
  }
  // scene file, outer and inner prefabs (inner once), the build: four frames of work.
  EXPECT_GT(seen[0], 0.0f);
  EXPECT_LT(seen[0], seen[1]);
  // Three of the four pieces are done here, and only the build in the next frame brings progress
  // to the held point.
  EXPECT_LT(seen[2], 0.9f);
  EXPECT_FLOAT_EQ(seen[3], 0.9f);
  EXPECT_FLOAT_EQ(seen[9], 0.9f) << "held back";
  EXPECT_TRUE(oldRef) << "the old scene stays while the new one is held";
  EXPECT_EQ(engine.activeScene().name, "Main");
  EXPECT_FALSE(op->isDone());

  op->allowSceneActivation = true;
  engine.Frame(1.0f / 60);
  // The work was already complete, so a single frame after the permission is enough for the whole
  // switch.
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(engine.activeScene().name, "Game");
  GameObject* managers = GameObject::Find("Managers");
  ASSERT_NE(managers, nullptr);
  auto* probe = managers->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->awakeCount, 1) << "woken once, at the switch";
  EXPECT_EQ(probe->other.get(), GameObject::Find("Board")) << "references cross between roots";
  EXPECT_NE(GameObject::Find("Second"), nullptr);
}

TEST(SceneLoadOperation, ABrokenSceneFailsWithItsErrorsAndKeepsTheOldScene) {
  SceneAssets assets;
  assets.Write("scenes/bad.json", R"({"scene":"Bad","roots":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})");
  Engine engine;
  ObjectRef<GameObject> old = GameObject::Create("Loading Screen");
  auto op = SceneLoadOperation::Start("scenes/bad.json");
  // One scene file and its build need fewer than five frames, so the failure has surely been
  // reported by now.
  engine.RunFrames(5);
  EXPECT_TRUE(op->isFailed());
  ASSERT_FALSE(op->errors().empty());
  EXPECT_NE(op->errors()[0].find("scenes/bad.json"), std::string::npos);
  EXPECT_TRUE(old);
  EXPECT_EQ(engine.activeScene().name, "Main");

  auto missing = SceneLoadOperation::Start("scenes/none.json");
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(missing->isFailed());
}

TEST(SceneLoadOperation, ADroppedLoadLeavesNothingBehind) {
  SceneAssets assets;
  WriteGameScene(assets);
  Engine engine;
  auto op = SceneLoadOperation::Start("scenes/game.json");
  op->allowSceneActivation = false;
  // Four frames of work and two of waiting, so the load is dropped while its finished tree is held
  // back.
  engine.RunFrames(6);
  ASSERT_FLOAT_EQ(op->progress(), 0.9f);
  op.reset();
  engine.RunFrames(2);
  // A built tree left behind by the dropped load would show up as a child of the staging root.
  EXPECT_EQ(Prefab::StagingRoot()->childCount(), 0);
  EXPECT_EQ(engine.activeScene().name, "Main");
}

TEST(SceneLoadOperation, EveryCountOfFilesEndsExactlyAtTheHeldPoint) {
  // Three pieces of work (scene, one prefab, build): 0.9 × 3 / 3 rounds below 0.9 in floats.
  SceneAssets assets;
  assets.Write("prefabs/inner.json", R"({"name":"Inner"})");
  assets.Write("scenes/one.json", R"({"scene":"One","roots":[{"prefab":"prefabs/inner.json"}]})");
  Engine engine;
  auto op = SceneLoadOperation::Start("scenes/one.json");
  op->allowSceneActivation = false;
  engine.RunFrames(3);
  // A plain comparison is needed: EXPECT_FLOAT_EQ would accept a value a hair below 0.9, which is
  // the very case to catch.
  EXPECT_GE(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(op->isDone());
}

TEST(SceneLoadOperation, FilesReadInOneFrameBuildTheSameSceneInFewerFrames) {
  SceneAssets assets;
  WriteGameScene(assets);
  Engine engine;
  auto op = SceneLoadOperation::Start("scenes/game.json");
  op->allowSceneActivation = false;
  // Both prefabs now share one frame, so the work takes three frames where the first test needs
  // four.
  op->isReadInOneFrame = true;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    engine.Frame(1.0f / 60);
    seen.push_back(op->progress());
  }
  // The scene file, then both prefabs (the nested one found on the way), then the build.
  EXPECT_GT(seen[0], 0.0f);
  EXPECT_LT(seen[0], seen[1]);
  EXPECT_LT(seen[1], 0.9f);
  EXPECT_FLOAT_EQ(seen[2], 0.9f);
  EXPECT_FLOAT_EQ(seen[3], 0.9f) << "held back";

  op->allowSceneActivation = true;
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(engine.activeScene().name, "Game");
  GameObject* managers = GameObject::Find("Managers");
  ASSERT_NE(managers, nullptr);
  EXPECT_EQ(managers->GetComponent<Probe>()->other.get(), GameObject::Find("Board"));
  GameObject* board = GameObject::Find("Board");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->transform->Find("Outer/Inner"), nullptr) << "the nested prefab is read with the others";
  EXPECT_EQ(board->transform->Find("Outer/Inner")->gameObject->GetComponent<Probe>()->count, 3);
  EXPECT_NE(GameObject::Find("Second"), nullptr);
}
