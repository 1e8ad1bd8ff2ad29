/*
 * Drives a level from set-up to its verdict and on to the next one. SetUp clears the old level and
 * hands the request to PrepareLevel, which stores level and mode before asking the level manager
 * for the map. FinishLevel and GameOver turn the verdict into saved progress and a result screen,
 * and isLevelDone lets just the first verdict through until PrepareLevel or a skip resets it.
 * NextLevel and Retry work from currentLevel and currentMode, so these must still describe the
 * finished level when a screen calls them.
 */
#include "game/flow/GameController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/FinishChallengePanel.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MasterControl.h"
#include "game/flow/NewChallengePanel.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/BackGroundManager.h"
#include "game/fx/CameraShake.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/FinishEndlessPanel.h"
#include "game/ui/GameUI.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/RatePanel.h"
#include "game/ui/SettingPanel.h"

namespace quill {
QM_FIELDS(GameController, levelManager, ps)
QM_METHODS(GameController, Retry, NextLevel, Close, ToLevelMenu, QuickSkip)

namespace {
// The gain shrinks as missions go up: about 0.4 through level 99, about 0.2 from 100 to 199 and
// about 0.075 from 200 on.
float IQGain(int level) {
  if (level <= 99) return qm::Random::Range(0.35f, 0.45f);
  if (level <= 199) return qm::Random::Range(0.15f, 0.25f);
  return qm::Random::Range(0.05f, 0.10f);
}
}  // namespace

void GameController::Start() {
  // A second controller stops here without taking over Instance or adding a listener, which is why
  // OnDestroy ignores it too.
  if (Instance) return;
  Instance = this;
  Init();
  settingsListener = SettingPanel::onChangedListener.Add([this] { OnChanged(); });
}

void GameController::OnDestroy() {
  if (Instance != this) return;
  // The listener's lambda captures this, so it has to be removed before the object goes away.
  SettingPanel::onChangedListener.Remove(settingsListener);
  Instance = nullptr;
}

void GameController::Init() {
  if (levelManager) levelManager->Init();
}

bool GameController::IsLowSettings() const {
  // The panel's live value wins; the saved preference answers while there is no panel.
  return SettingPanel::Instance ? SettingPanel::Instance->isLowSettings : PrefInfo::IsLowSettings();
}

void GameController::OnChanged() {
  if (!ps) return;
  if (IsLowSettings())
    ps->Stop(true);
  else
    ps->Play(true);
}

void GameController::SetUp(int level, int mode, bool, bool) {
  isInstantWin = isScissor = isShield = isBanana = isKey = isTorch = isJewel = false;
  OnChanged();
  // OnChanged may start the particles without looking at the mode, so this stop for challenge
  // modes has to come after it.
  if (mode != 0 && ps) ps->Stop(true);
  if (CameraShake* shake = CameraShake::Instance) {
    // A level change can arrive in mid-shake, and a leftover offset would shift the new level.
    shake->transform->localPosition = {0, 0, 0};
    shake->Restore();
  }
  if (levelManager && levelManager->selectedLevelMap) Clear();
  canDrawPin = true;
  if (!PrepareLevel(level, mode)) {
    ShowLoadFailure();
    return;
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayMusic(SFX::theme, 0.25f);
  if (mode != 0 && BackGroundManager::Instance) BackGroundManager::Instance->Set(static_cast<GameMode>(mode));
  if (MasterControl::Instance) ++MasterControl::Instance->countGame;
}

bool GameController::PrepareLevel(int level, int mode) {
  // The old map is deactivated, not destroyed: LevelManager::SetUp uses it again when level and
  // mode match and otherwise destroys it once the new level has loaded.
  Clear();
  isLevelDone = false;
  currentMode = mode;
  currentEarnedCoin = 0;
  currentLevel = level;
  // Level and mode are already stored here, so after a failure ShowLoadFailure can name the level
  // that was asked for.
  if (!levelManager || !levelManager->SetUp(level, mode)) return false;
  if (GameUI::Instance) GameUI::Instance->SetUp(level, mode);
  ++playCount;
  return true;
}

// Nothing of the level is on screen: the player is back on the home screen and told, and no
// game is counted.
void GameController::ShowLoadFailure() {
  qm::Log::Error("GameController: level " + std::to_string(currentLevel) + " of mode " + std::to_string(currentMode) +
                 " could not be set up");
  Close();
  if (MessagePanel::Instance)
    MessagePanel::Instance->SetUp(qm::Localization::Default().Get("/Message/ComingSoonText"), "MESSAGE", false);
}

// SetUp and PrepareLevel both come through here, so one level change can run it twice in a row.
void GameController::Clear() {
  if (GameUI::Instance) GameUI::Instance->Deactive();
  if (levelManager && levelManager->selectedLevelMap) levelManager->selectedLevelMap->Deactive();
}

void GameController::Retry() {
  // With level and mode unchanged, the level manager keeps the map it has and sets it up again,
  // with no new load.
  SetUp(currentLevel, currentMode, false, false);
  currentEarnedCoin = 0;
  if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();
}

int GameController::CurrentRoundNumber() const {
  if (!levelManager) return 0;
  // The cast gives null for another kind of map as well as for no map, and both end in 0. A round
  // at flat index 6 is shown as 7.
  auto* normal = dynamic_cast<NormalLevelMap*>(levelManager->selectedLevelMap.get());
  return normal && normal->currentMap ? normal->currentMap->level + 1 : 0;
}

void GameController::SaveWinRecords(int stars) {
  // The stars held before the win can only go up: 0 becomes 3, and a higher record would stay.
  PrefInfo::SetLevelStats(currentLevel, currentMode, std::max(stars, 3), true);
  // The next level's own stars are read and written back, so winning level 4 again opens level 5
  // without wiping its record.
  PrefInfo::SetLevelStats(currentLevel + 1, currentMode, PrefInfo::GetLevelStar(currentLevel + 1, currentMode), true);
}

// The round number comes from the selected map, so call this before the next level is set up. The
// index counts challenge modes from 0 and is negative for no match: 0 announces mode 1, and -1
// gives 0.
int GameController::AnnouncedMode(bool& isFirst) const {
  isFirst = false;
  if (currentMode != 0 || !Controller::Instance) return 0;
  const int index = Controller::Instance->IsAtUnlockLevel(CurrentRoundNumber(), isFirst);
  return index >= 0 ? index + 1 : 0;
}

void GameController::FinishLevel() {
  if (isLevelDone) return;
  isLevelDone = true;
  qm::Log::Info("FINISH LEVEL " + std::to_string(currentLevel));
  // Read before SaveWinRecords writes its 3 stars, because 0 here is what marks a first win.
  const int stars = PrefInfo::GetLevelStar(currentLevel, currentMode);
  if (stars != 0) {
    // A repeat win leaves the unlocked count alone except in mode 5, on the last unlocked level:
    // with 12 unlocked, winning level 12 again makes it 13.
    if (currentMode == 5 && currentLevel == PrefInfo::GetTotalUnlockedLevel(5))
      PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(5) + 1, 5);
    currentEarnedCoin = RepeatWinCoins;
  } else {
    PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(currentMode) + 1, currentMode);
    currentEarnedCoin = FirstWinCoins;
    if (currentMode == 0) PrefInfo::SetIQ(PrefInfo::GetIQ() + IQGain(currentLevel));
  }
  SaveWinRecords(stars);
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(sound->GetWinClip(), 0.8f);

  bool isFirst = false;
  const int announced = AnnouncedMode(isFirst);
  Controller* controller = Controller::Instance;
  // With nothing announced this is the normal mode's count, which the conditions below do not use.
  const int total = levelManager ? levelManager->GetTotalLevel(announced) : 0;
  // A batch is announced only when all its levels are shipped: a GetMaxLevel of 12 against a total
  // of 10 falls through to the ordinary result.
  if (announced > 0 && isFirst && controller && controller->GetMaxLevel(announced) <= total) {
    if (NewChallengePanel::Instance) NewChallengePanel::Instance->SetUp(announced);
  } else if (!(announced > 0 && isFirst) && currentMode != 0 && controller &&
             currentLevel >= controller->GetMaxLevel(currentMode)) {
    // Reached on the last open level of a challenge mode: with GetMaxLevel at 6, level 6 comes
    // here and level 5 gets the ordinary result.
    if (FinishChallengePanel::Instance) FinishChallengePanel::Instance->SetUp(currentMode);
  } else if (GameUI::Instance) {
    GameUI::Instance->ShowResult(currentLevel, currentEarnedCoin);
  }
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
  AnalyticsManager::Log("FINISHLEVEL_" + AnalyticsManager::GetLevel(currentLevel));
}

// A loss saves no progress and leaves currentLevel as it was, ready for Retry.
void GameController::GameOver() {
  if (isLevelDone) return;
  isLevelDone = true;
  if (SoundManager* sound = SoundManager::Instance) {
    sound->StopMusic();
    sound->PlaySFX(sound->GetLoseClip(), 0.8f);
  }
  if (GameUI::Instance) GameUI::Instance->ShowResultFail(currentLevel, currentEarnedCoin);
}

void GameController::QuickSkip() {
  // Reopens the verdict, so that a win the skip leads to is not dropped by the guard in
  // FinishLevel.
  isLevelDone = false;
  LevelMap* map = levelManager ? levelManager->selectedLevelMap.get() : nullptr;
  if (!map) return;
  if (currentMode != 0)
    map->Finish();
  else if (auto* normal = dynamic_cast<NormalLevelMap*>(map))
    normal->QuickSkip();
}

// Completes the level without a result screen: it saves the records and then moves straight on or
// shows a challenge panel. Unlike a first win in FinishLevel, it adds no IQ.
void GameController::QuickSkip2() {
  isLevelDone = false;
  const int stars = PrefInfo::GetLevelStar(currentLevel, currentMode);
  if (stars != 0) {
    currentEarnedCoin = RepeatWinCoins;
  } else {
    PrefInfo::SetTotalUnlockedLevel(PrefInfo::GetTotalUnlockedLevel(currentMode) + 1, currentMode);
    currentEarnedCoin = FirstWinCoins;
  }
  SaveWinRecords(stars);
  // FinishLevel hands its amount to ShowResult; with no result screen here, the coins are paid
  // directly.
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(currentEarnedCoin);
  bool isFirst = false;
  const int announced = AnnouncedMode(isFirst);
  Controller* controller = Controller::Instance;
  const int total = levelManager ? levelManager->GetTotalLevel(announced) : 0;
  // NextLevel can change currentLevel before the log call at the end, so the skipped number is
  // kept: skipping 7 logs 7, not 8.
  const int level = currentLevel;
  if (announced > 0 && isFirst) {
    if (controller && controller->GetMaxLevel(announced) > total)
      NextLevel();
    else if (NewChallengePanel::Instance)
      NewChallengePanel::Instance->SetUp(announced);
  } else if (currentMode != 0) {
    if (controller && currentLevel < controller->GetMaxLevel(currentMode))
      NextLevel();
    else if (FinishChallengePanel::Instance)
      FinishChallengePanel::Instance->SetUp(currentMode);
  } else {
    NextLevel();
  }
  AnalyticsManager::Log("SKIP_" + AnalyticsManager::GetLevel(level));
}

// Each mode is bounded by its own level count: a level past it has no level object.
void GameController::NextLevel() {
  const int bound = levelManager ? levelManager->GetTotalLevel(currentMode) : 0;
  // With 20 levels, 19 leads on to 20, while 20 shows the closing panel and goes home.
  if (currentLevel < bound) {
    PrefInfo::SetRound(currentLevel + 1, currentMode, 0);
    // DoRate takes over the SetUp call, so the next level waits until the rating panels are gone.
    if (currentMode == 0 && currentLevel == RatingMission && PrefInfo::GetRate() == 0)
      StartCoroutine(DoRate());
    else
      SetUp(currentLevel + 1, currentMode, false, false);
  } else {
    if (FinishEndlessPanel::Instance) FinishEndlessPanel::Instance->SetUp("More levels are coming every week\nStay tuned");
    Close();
  }
  // PrepareLevel has already zeroed this if a level was set up; the line matters when the player
  // goes home or DoRate is still waiting.
  currentEarnedCoin = 0;
}

// Instance is read again on each pass, so the wait also ends if the panel's pointer is cleared
// meanwhile.
qm::Routine GameController::DoRate() {
  if (RatePanel* rate = RatePanel::Instance) {
    rate->SetUp();
    while (RatePanel::Instance && RatePanel::Instance->IsShowing()) co_await qm::NextFrame();
  }
  if (PrefInfo::GetRate() == 1 && MessagePanel::Instance) {
    MessagePanel::Instance->SetUp(qm::Localization::Default().Get("/Rate/ThankForReviewText"), "MESSAGE", false);
    while (MessagePanel::Instance && MessagePanel::Instance->IsShowing()) co_await qm::NextFrame();
  }
  // NextLevel left currentLevel on the finished mission, so the step is made here: 3 gives 4.
  SetUp(currentLevel + 1, currentMode, false, false);
}

void GameController::Close() {
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  // The time scale is global, so a pause or slow motion from the level would otherwise carry on at
  // home.
  qm::Time::timeScale = 1;
  if (!IsLowSettings() && ps) ps->Stop(true);
  if (GameUI::Instance) GameUI::Instance->Close();
  Clear();
  if (Controller::Instance) Controller::Instance->SetUpHome();
}

// Unlike Close, this does not call SetUpHome, so the caller has to bring up the next screen.
void GameController::ToLevelMenu() {
  qm::Time::timeScale = 1;
  if (GameUI::Instance) GameUI::Instance->Close();
  Clear();
}

}  // namespace quill
