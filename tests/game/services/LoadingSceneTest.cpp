/*
 * Runs the shipped loading scene frame by frame and checks its bar, its label and the hand-over to
 * the game scene. A small fixture scene stands in for the game, and each test has its own store
 * folder and service settings. The services object made by the loading scene has to survive both
 * the switch to the game scene and a return to the loading scene, so tests keep its pointer and
 * compare it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Assets.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/MasterControl.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/ServiceSettings.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/SceneLoadOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameLoader.h"

using namespace quill;

namespace {
// The game scene stand-in: a few of the shipped prefabs, and a services object of its own
// as the game scene may carry for starting it directly.
const char* kFixtureGame = "../tests/game/services/fixtures/game_fixture.json";

// This file keeps to the headers the loading scene needs: a store and settings of its own.
struct Scope {
  Scope() {
    // The process id in the name keeps test processes that run side by side out of each other's
    // store.
    dir = std::filesystem::temp_directory_path() / ("qm-loading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    qm::KeyValueStore::SetDefault((dir / qm::KeyValueStore::FileName).string());
    ServiceSettings s;
    // Hosts and web addresses all point at this machine, so the tests don't depend on an outside
    // network.
    s.pingHosts = {{"127.0.0.1", 1}};
    s.webAddresses = {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b", "http://127.0.0.1:1/c"};
    ServiceSettings::Use(s);
  }
  ~Scope() {
    ServiceSettings::Reset();
    // With an error code, a folder that can't be deleted is ignored instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

struct LoadingScene {
  LoadingScene() {
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    // Installed before the scene is loaded, so the scene's objects find the recording services
    // from the start.
    recording = qm::Services::InstallRecording();
    std::vector<std::string> errors;
    EXPECT_TRUE(qm::Prefab::LoadSceneFile("scenes/loading.json", errors)) << (errors.empty() ? "" : errors[0]);
    loader = qm::GameObject::Find("Loader")->GetComponent<GameLoader>();
    // Changed before the first frame, so the loader never starts on the full game scene.
    loader->sceneToLoad = kFixtureGame;
  }
  void Frame() { engine.Frame(1.0f / 60); }

  // Declared first, so the store and settings exist before the engine is built and are taken down
  // only after it has gone.
  Scope scope;
  qm::FakeClock clock{qm::DateTime::Make(2026, 3, 2, 10, 0, 0)};
  qm::Engine engine;
  qm::RecordingServices recording;
  GameLoader* loader = nullptr;
};
}  // namespace

TEST(LoadingScene, TheBarFollowsTheLoadAndTheGameSceneTakesOverWithTheServicesObject) {
  LoadingScene s;
  qm::Image* bar = s.loader->loadingBar.get();
  qm::Text* label = s.loader->text.get();
  ASSERT_TRUE(bar && label);
  qm::SkeletonAnimation* logo = s.loader->anim.get();
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->HasAnimation("logo"));
  EXPECT_TRUE(logo->HasAnimation("logo_idle"));
  s.Frame();
  EXPECT_EQ(logo->AnimationName(), "logo");
  MasterControl* master = MasterControl::Instance;
  ASSERT_NE(master, nullptr);
  ASSERT_TRUE(master->adsController && master->analyticsManager);

  std::vector<float> fills;
  std::vector<std::string> labels;
  // The loader has no operation until it starts loading, hence the null check. The loop ends at
  // 0.9 progress, before the switch, and the limit of 200 frames stops a stuck load from hanging
  // the test.
  while (!s.loader->operation() || s.loader->operation()->progress() < 0.9f) {
    s.Frame();
    fills.push_back(bar->fillAmount);
    labels.push_back(label->text);
    ASSERT_LT(fills.size(), 200u);
  }
  ASSERT_FALSE(s.loader->operation()->isFailed());
  int distinct = 0;
  for (size_t i = 1; i < fills.size(); ++i) {
    EXPECT_GE(fills[i], fills[i - 1]) << "the bar never goes back";
    // Counts the frames in which the bar grew. A load done in a single jump would give 1, so at
    // least 3 shows it is spread over frames.
    distinct += fills[i] > fills[i - 1];
  }
  EXPECT_GE(distinct, 3) << "several frames of real progress";
  EXPECT_EQ(labels.front(), "LOADING");

  // Full bar, a short wait, then the switch.
  s.Frame();
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  // After the full bar the old scene is still active at 0.2 s and the new one has taken over by
  // 0.4 s.
  s.engine.RunSeconds(0.2f);
  EXPECT_EQ(s.engine.activeScene().name, "Loading");
  s.engine.RunSeconds(0.2f);
  EXPECT_EQ(s.engine.activeScene().name, "Game");
  EXPECT_NE(qm::GameObject::Find("Marker"), nullptr);
  // The fixture scene brings a services object of its own. The pointer shows which of the two
  // survived, which a mere count would not.
  EXPECT_EQ(MasterControl::Instance, master) << "the loading scene's services object carries on";
  EXPECT_EQ(qm::GameObject::Find("Managers/MasterControl"), nullptr) << "the game scene's own one went";
}

TEST(LoadingScene, TheLabelCyclesItsDotsEveryPointFifteenSeconds) {
  LoadingScene s;
  s.loader->sceneToLoad = "scenes/none.json";  // stays on the loading screen
  qm::Text* label = s.loader->text.get();
  // The dots go up to three and back down, so a full cycle is six steps, or 0.9 s. The last two
  // entries check that it starts over.
  const char* expected[] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING..", "LOADING.", "LOADING", "LOADING."};
  s.Frame();
  for (const char* e : expected) {
    EXPECT_EQ(label->text, e);
    s.engine.RunSeconds(0.15f);
  }
}

TEST(LoadingScene, ComingBackToTheLoadingSceneKeepsOneServicesObject) {
  LoadingScene s;
  s.loader->sceneToLoad = "scenes/none.json";
  s.Frame();
  MasterControl* first = MasterControl::Instance;
  // Loading the scene again creates a second services object. Two frames later the first must be
  // the one left, with its ad network manager still single.
  s.engine.LoadScene("Loading", [] {
    std::vector<std::string> errors;
    qm::Prefab::LoadSceneFile("scenes/loading.json", errors);
  });
  s.Frame();
  s.Frame();
  EXPECT_EQ(MasterControl::Instance, first);
  EXPECT_EQ(qm::GameObject::FindObjectsOfType<MasterControl>().size(), 1u);
  EXPECT_EQ(qm::GameObject::FindObjectsOfType<AdNetworkManager>().size(), 1u);
}

