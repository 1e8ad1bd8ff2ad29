/*
 * Checks a level given as text, makes sure the game scene is loaded, then brings the game into
 * that level from a coroutine. Launch reports bad input before it creates anything, and returns
 * its component while the level is still to be started. DoStart then waits frame by frame, first
 * for loading to end and then for the level to be set up, so completion shows only in isStarted.
 */
#include "game/replay/LevelStarter.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelCatalogue.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS(LevelStarter, mode, level, round)

bool LevelStarter::ParseLevel(const std::string& text, int& mode, int& number, std::string& error) {
  // Splits at the first slash; a second one lands in the digits and is refused there.
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    error = "'" + text + "' is not a level: expected Mode/N, for example Block/1";
    return false;
  }
  const std::string name = text.substr(0, slash);
  mode = -1;
  for (int m = 0; m < GameModeCount; ++m)
    if (GameModeName(m) == name) mode = m;
  if (mode < 0) {
    error = "'" + name + "' is not a mode (Block, Pipe, Tower, Goblin, Sword, IQ)";
    return false;
  }
  const std::string digits = text.substr(slash + 1);
  // The whole text must be consumed: "12a" stops at the "a" and fails, as do an empty text and a
  // number too large for int. By then the mode has already been written to the caller.
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || number < 1) {
    error = "'" + digits + "' is not a level number (1 or more)";
    return false;
  }
  return true;
}

LevelStarter* LevelStarter::Launch(const std::string& text, int round, std::vector<std::string>& errors) {
  int m = 0, n = 0;
  std::string why;
  if (!ParseLevel(text, m, n, why)) {
    errors.push_back(why);
    return nullptr;
  }
  const LevelCatalogue catalogue = LevelCatalogue::LoadShipped();
  // A mode beyond the catalogue's list counts as having no levels.
  const int count = m < static_cast<int>(catalogue.levelCounts.size()) ? catalogue.levelCounts[static_cast<size_t>(m)] : 0;
  if (n > count) {
    errors.push_back(text + ": the catalogue has " + std::to_string(count) + " levels of " + GameModeName(m));
    return nullptr;
  }
  // Rounds are checked for mode 0 only, and a negative round skips the check. The size test must
  // come first, as it guards the index n - 1. A mission with 3 rounds accepts 0 to 2.
  if (m == 0 && round >= 0 && (n > static_cast<int>(catalogue.missionRounds.size()) ||
                               round >= catalogue.missionRounds[static_cast<size_t>(n - 1)])) {
    errors.push_back(text + ": the mission has no round " + std::to_string(round));
    return nullptr;
  }
  const std::string file = "levels/" + LevelManager::ResourcePath(n, m) + ".json";
  if (!qm::Assets::Exists(file)) {
    errors.push_back(text + ": " + file + " does not exist");
    return nullptr;
  }
  if (!GameController::Instance && !qm::Prefab::LoadSceneFile(GameScene, errors)) return nullptr;
  // Built inactive so that its fields are set before it starts.
  qm::GameObject* obj = qm::GameObject::Create("Level Starter");
  obj->SetActive(false);
  auto* starter = obj->AddComponent<LevelStarter>();
  starter->mode = m;
  starter->level = n;
  starter->round = round;
  obj->SetActive(true);
  return starter;
}

void LevelStarter::Start() { StartCoroutine(DoStart()); }

qm::Routine LevelStarter::DoStart() {
  // The instances are looked up again on each check, and a missing one counts as still loading.
  auto isLoading = [] {
    Controller* c = Controller::Instance;
    return !GameController::Instance || !c || (c->loadingObj && c->loadingObj->activeSelf());
  };
  while (isLoading()) co_await qm::NextFrame();
  // Stored before PlayChallenge so the save already holds this round when the level starts.
  if (round >= 0) PrefInfo::SetRound(level, mode, round);
  // The way the home screen's play button goes: the home screen makes way, the level fades in.
  Controller::Instance->PlayChallenge(level, mode);
  // The game controller and its level manager must both have reached the requested level, with a
  // map selected.
  auto isSetUp = [this] {
    GameController* gc = GameController::Instance;
    return gc && gc->currentLevel == level && gc->currentMode == mode && gc->levelManager &&
           gc->levelManager->selectedLevelMap && gc->levelManager->currentLevel == level;
  };
  while (!isSetUp()) co_await qm::NextFrame();
  isStarted = true;
}

}  // namespace quill
