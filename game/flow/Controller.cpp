#include "game/flow/Controller.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelCatalogue.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/MenuController.h"
#include "game/flow/NewChallengePanel.h"
#include "game/fx/SoundManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"
#include "game/progress/SaveRepairs.h"
#include "game/ui/FinishEndlessPanel.h"
#include "game/ui/Home.h"
#include "game/ui/RatePanel.h"

namespace quill {
QM_STRUCT(MissionInfo, level, mission, round)
QM_FIELDS(Controller, pleaseWaitPanel, gameCam, menuCam, loadingObj, isTest, testLevel, loading, iqUnlockLevel, infos)
QM_METHODS(Controller, QuickSkip)

void Controller::Awake() {
  qm::Time::targetFrameRate = 60;
  if (!Instance) {
    Instance = this;
    SaveRepairs::RunCheckBug();
    SaveRepairs::RunIQTest();
    SaveRepairs::RunCoinTestSwitch(testLevel);
    StartCoroutine(DoDelayedSetUp());
  }
  if (infos.empty()) infos = LevelCatalogue::LoadShipped().Missions();
  FlattenMissions();
}

void Controller::OnDestroy() {
  if (languageListener) qm::Localization::Default().RemoveListener(languageListener);
  if (Instance == this) Instance = nullptr;
}

void Controller::FlattenMissions() {
  std::vector<MissionInfo> flat;
  int total = 0;
  for (size_t i = 0; i < infos.size(); ++i) {
    infos[i].mission = static_cast<int32_t>(i);
    const int n = infos[i].round;
    if (n <= 0) continue;
    for (int j = 0; j < n; ++j) flat.push_back({total + j, static_cast<int32_t>(i), j});
    total += n;
  }
  newInfos = std::move(flat);
}

// The loading scene's screen carries on here, its bar full: the game scene shows the same one.
qm::Routine Controller::DoDelayedSetUp() {
  LoadingScreen* screen = Screen(loadingObj);
  if (loadingObj) loadingObj->SetActive(true);
  if (screen) {
    screen->SetAlpha(1);
    screen->SetProgress(1);
    screen->SetBlocking(true);
  }
  co_await qm::NextFrame();
  languageListener = qm::Localization::Default().AddListener([this] { OnLanguageChanged(); });
  OnLanguageChanged();
  co_await qm::WaitForSeconds(1.5f);
  SetUpHome();
  co_await qm::NextFrame();
  // The home screen shows through as the loading screen fades, instead of replacing it at a cut.
  if (screen) screen->SetBlocking(false);
  for (float alpha = 1; screen && alpha > 0;) {
    alpha -= qm::Time::unscaledDeltaTime / CoverOut;
    screen->SetAlpha(std::max(alpha, 0.0f));
    if (alpha > 0) co_await qm::NextFrame();
  }
  if (loadingObj) loadingObj->SetActive(false);
}

void Controller::OnLanguageChanged() {
  auto& loc = qm::Localization::Default();
  for (size_t i = 0; i < MODE_NAMES.size(); ++i) MODE_NAMES[i] = loc.Get("Common/Mode" + std::to_string(i));
}

void Controller::SetUp() {
  if (GameController::Instance) GameController::Instance->isLevelDone = false;
  if (MenuController::Instance) MenuController::Instance->SetUp();
}

MissionInfo Controller::GetMission(int index) const {
  if (index < 0 || index >= GetTotalLevel()) return {};
  return newInfos[static_cast<size_t>(index)];
}

int Controller::GetLevel(int mission, int round) const {
  if (newInfos.empty() || mission > newInfos.back().mission) return GetTotalLevel();
  for (const MissionInfo& m : newInfos)
    if (m.mission == mission && m.round == round) return m.level;
  return -1;
}

int Controller::GetMaxLevel(int mode) const {
  if (mode > 1) return 999;
  if (mode < 1) return 0;
  const int m = std::min(PrefInfo::GetTotalUnlockedLevel(0), GetTotalLevel());
  const int f = GetLevel(m - 1, PrefInfo::GetMaxRound(m, 0));
  int count = 0;
  for (int threshold : levelChallengeUnlock[0])
    if (threshold < f + 1) ++count;
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(1) : 0;
  return std::min(BatchSize * count, total);
}

int Controller::IsAtUnlockLevel(int currentLevel, bool& isFirst) const {
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(1) : 0;
  for (int c = 15; c >= 0; --c) {
    if (currentLevel >= levelChallengeUnlock[0][static_cast<size_t>(c)] && BatchSize * (c + 1) <= total) {
      isFirst = c % 2 == 0;
      return 0;
    }
  }
  isFirst = false;
  return -1;
}

void Controller::PlayChallenge(int level, int mode) {
  Home* home = Home::Instance;
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(mode) : 0;
  if (total < level) {
    if (FinishEndlessPanel::Instance)
      FinishEndlessPanel::Instance->SetUp(qm::Localization::Default().Get("/Message/ComingSoonText"));
    if (home) {
      home->SetUp();
      home->Active();
      home->isStarted = false;
    }
    return;
  }
  if (HeartManager::Instance && HeartManager::Instance->GetHeart() <= 0) {
    if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
    return;
  }
  if (home) home->isStarted = true;
  PrepareLevel(level, mode);
  // Hidden without Home::Deactive, which would clear the flag that blocks a second start.
  if (home) home->gameObject->SetActive(false);
}

void Controller::PrepareLevel(int level, int mode) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::openGame, 0.6f);
  StartCoroutine(DoChangeLevel(level, mode));
}

LoadingScreen* Controller::Screen(const qm::ObjectRef<qm::GameObject>& obj) {
  return obj ? obj->GetComponent<LoadingScreen>() : nullptr;
}

// The loading screen takes over from the home screen, which has just gone: it fades in over the
// backdrop in a moment and from then on is drawn, turning and filling its bar, until the level
// shows through it. The waits are the level change's (1.6 s, then the 1 s that once faded a
// black cover in and now fills the rest of the bar, the level's set-up, 0.4 s, a 0.5 s fade out),
// but the player never looks at an empty sky or a black screen, and the HUD, set up under the
// screen, appears with its level.
qm::Routine Controller::DoChangeLevel(int level, int mode) {
  LoadingScreen* cover = Screen(loading);
  if (loading) loading->SetActive(true);
  auto show = [&](float alpha, float progress) {
    if (!cover) return;
    cover->SetAlpha(alpha);
    cover->SetProgress(progress);
  };
  float waited = 0;
  if (cover) cover->SetBlocking(true);
  show(0, 0);
  while (waited < ChangeWait) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
    show(std::min(waited / CoverIn, 1.0f), WaitShare * std::min(waited / ChangeWait, 1.0f));
  }
  float fill = 0;
  while (fill < 1) {
    co_await qm::NextFrame();
    fill += qm::Time::deltaTime;
    show(1, WaitShare + (1 - WaitShare) * std::min(fill, 1.0f));
  }
  show(1, 1);
  if (GameController::Instance) GameController::Instance->SetUp(level, mode, false, true);
  co_await qm::WaitForSeconds(0.4f);
  // The round shows through from here on, and takes the player's first press.
  if (cover) cover->SetBlocking(false);
  float alpha = 1;
  while (alpha > 0) {
    co_await qm::NextFrame();
    alpha -= 2 * qm::Time::deltaTime;
    show(std::max(alpha, 0.0f), 1);
  }
  show(0, 1);
  if (loading) loading->SetActive(false);
}

void Controller::QuickSkip() {
  if (!testLevel || !isTest) return;
  auto showing = [](auto* panel) { return panel && panel->IsShowing(); };
  if (showing(FinishEndlessPanel::Instance) || showing(NewChallengePanel::Instance) || showing(RatePanel::Instance)) return;
  if (GameController::Instance) GameController::Instance->QuickSkip();
}

}  // namespace quill
