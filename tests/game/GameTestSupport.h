/*
 * Builds a complete game scene for a test, isolated from other tests by its own save file, a fake
 * clock, a fixed random seed and recording services. Components are created and wired under an
 * inactive root, the test's hook may then prepare the save, and only after that is the root
 * activated. The panels are initialised and hidden next, and one frame runs unless the test asks
 * otherwise. Tests then reach the parts through the scene's plain pointers and read back what was
 * reported from the analytics log.
 */
#pragma once
// Shared by the game's test folders: a store of its own per test, and a game scene holding the
// managers and panels the flow talks to.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/services/RecordingAnalytics.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Controller.h"
#include "game/flow/FinishChallengePanel.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MasterControl.h"
#include "game/flow/MenuController.h"
#include "game/flow/NewChallengePanel.h"
#include "game/fx/BackGroundManager.h"
#include "game/fx/CameraShake.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/FinishEndlessPanel.h"
#include "game/ui/GameUI.h"
#include "game/ui/Home.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/RatePanel.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/ResultPanelFail.h"
#include "tests/support/TempDir.h"

namespace quill::test {

using qm::test::TempDir;

// The process-wide store moved to a file of this test's own.
class TempStore {
 public:
  // The folder member is already constructed when this body runs, so the path it gives is valid
  // here.
  TempStore() { qm::KeyValueStore::SetDefault(dir.File(qm::KeyValueStore::FileName)); }
  qm::KeyValueStore& store() { return qm::KeyValueStore::Default(); }
  TempDir dir;
};

// 2026-03-02 10:00, a Monday morning.
inline qm::DateTime Morning() { return qm::DateTime::Make(2026, 3, 2, 10, 0, 0); }

// The game scene the flow runs in: every manager and panel the controllers reach, built
// inactive so the catalogue can be given before anything wakes, then woken and started.
struct GameScene {
  // What a test may vary. Each number in missionRounds becomes one entry in the controller's
  // infos, so {2, 3} gives two missions and an empty list gives none.
  struct Options {
    std::vector<int> missionRounds;
    std::vector<int> levelCounts = {0, 0, 0, 0, 0, 0};
    bool isStarted = true;  // run the first frame so every Start has run
    std::function<void()> beforeWake;  // prepares the save before the controller repairs it
  };

  explicit GameScene(Options options) {
    // A fixed seed makes the random draws repeat from run to run.
    qm::Random::InitState(7);
    qm::Assets::SetRoot(QM_TEST_FIXTURES);
    // Both caches outlive a single test, and another test in the same process may have loaded
    // files under a different asset root, so they are emptied once the root is set.
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
    root = qm::GameObject::Create("Game");
    root->SetActive(false);
    controller = Add<Controller>("Controller");
    for (int rounds : options.missionRounds) controller->infos.push_back({0, 0, rounds});
    levelManager = Add<LevelManager>("LevelManager");
    levelManager->totalLevels = options.levelCounts;
    gameController = Add<GameController>("GameController");
    gameController->levelManager = levelManager;
    hearts = Add<HeartManager>("HeartManager");
    coins = Add<CoinManager>("CoinManager");
    ui = Add<GameUI>("GameUI");
    sound = Add<SoundManager>("SoundManager");
    sound->winClips = {"audio/win.wav"};
    sound->loseClips = {"audio/lose.wav"};
    sound->coinDestroyClips = {"audio/coin_break.wav"};
    effects = Add<EffectManager>("EffectManager");
    shake = Add<CameraShake>("CameraShake");
    background = Add<BackGroundManager>("BackGroundManager");
    analytics = Add<AnalyticsManager>("AnalyticsManager");
    master = Add<MasterControl>("MasterControl");
    home = Add<Home>("Home");
    menu = Add<MenuController>("MenuController");
    menu->home = home;
    newChallenge = Add<NewChallengePanel>("NewChallengePanel");
    finishChallenge = Add<FinishChallengePanel>("FinishChallengePanel");
    rate = Add<RatePanel>("RatePanel");
    message = Add<MessagePanel>("MessagePanel");
    endless = Add<FinishEndlessPanel>("FinishEndlessPanel");
    heartPanel = Add<HeartPanel>("HeartPanel");
    result = Add<ResultPanel>("ResultPanel");
    resultFail = Add<ResultPanelFail>("ResultPanelFail");
    // The last moment before anything wakes. The default store already points at this test's file,
    // so whatever the hook saves is what the components find.
    if (options.beforeWake) options.beforeWake();
    root->SetActive(true);
    // Init is called while the panels are still active, and they are hidden before the first
    // frame, so a test begins with no panel showing.
    for (Panel* p : std::vector<Panel*>{newChallenge, finishChallenge, rate, message, endless, heartPanel, result, resultFail}) {
      p->Init();
      p->gameObject->SetActive(false);
    }
    // With isStarted false the test must run the first frame itself, which lets it change the
    // scene before any Start.
    if (options.isStarted) engine.Frame(1.0f / 60);
  }

  // Gives each component an object of its own under the root. The scene keeps only the raw pointer
  // and never deletes it.
  template <class T> T* Add(const std::string& name) {
    return qm::GameObject::Create(name, root)->AddComponent<T>();
  }
  const qm::RingLog<std::string>& Events() const { return analytics->events; }
  // Matches the whole event text, so a name without its parameters does not find an event logged
  // with them.
  bool HasEvent(const std::string& e) const {
    for (auto& x : analytics->events)
      if (x == e) return true;
    return false;
  }

  // The order of these members matters. The store is redirected and the clock set before the
  // engine is constructed, and destruction runs in reverse, so the engine goes while both still
  // exist.
  TempStore store;
  qm::FakeClock clock{Morning()};
  qm::Engine engine;
  qm::RecordingServices recording;
  qm::GameObject* root = nullptr;
  Controller* controller = nullptr;
  LevelManager* levelManager = nullptr;
  GameController* gameController = nullptr;
  HeartManager* hearts = nullptr;
  CoinManager* coins = nullptr;
  GameUI* ui = nullptr;
  SoundManager* sound = nullptr;
  EffectManager* effects = nullptr;
  CameraShake* shake = nullptr;
  BackGroundManager* background = nullptr;
  AnalyticsManager* analytics = nullptr;
  MasterControl* master = nullptr;
  Home* home = nullptr;
  MenuController* menu = nullptr;
  NewChallengePanel* newChallenge = nullptr;
  FinishChallengePanel* finishChallenge = nullptr;
  RatePanel* rate = nullptr;
  MessagePanel* message = nullptr;
  FinishEndlessPanel* endless = nullptr;
  HeartPanel* heartPanel = nullptr;
  ResultPanel* result = nullptr;
  ResultPanelFail* resultFail = nullptr;
};

}  // namespace quill::test
