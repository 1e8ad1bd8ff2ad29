/*
 * Runs the HUD of a level: it shows the parts each mode needs, turns presses that no control took
 * into touches for the level, and ends a round with a result screen. SetUp and SetLevel fill it,
 * and the button handlers pass on to the game controller, other panels or a rewarded advert.
 * ShowResult and ShowResultFail record the outcome and start a delayed routine, which opens the
 * next screen, sees the round hidden and deactivates the HUD last.
 */
#include "game/ui/GameUI.h"

#include "engine/ui/PanelTween.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PanelTween.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MasterControl.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/MissionProgressPanel.h"
#include "game/ui/RandomCratePanel.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/ResultPanelFail.h"
#include "game/ui/SettingPanel.h"

namespace quill {
QM_FIELDS_DERIVED(GameUI, Panel, levelText, challengeLevelText, modeText, questionText, iqLevelText, progressObj,
                  normalObj, challengeObj, heartBtnObj, adBtnObj, hintObj, iqBarObj, retrySFX, homeSFX, bottom, progressPanel,
                  progressChallengePanel, skipBtn,
                  scrollBar)
QM_METHODS(GameUI, OpenPause, OpenSetting, OpenHeart, ToHome, Retry, Skip, ShowHint)

std::string GameUI::Pad3(int n) { return (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n); }

// Three digits at least: 7 ends the line as 007, 42 as 042.
std::string GameUI::LevelLine(int n) { return qm::Localization::Default().Get("/Common/LevelText") + " " + Pad3(n); }

// The HUD is a scene singleton even before the panel manager prepares it.
void GameUI::Awake() {
  if (!Instance) Instance = this;
  // The id check keeps a second Awake from adding another listener; the destructor removes this
  // one.
  if (scrollBar && scrollListener == 0) scrollListener = scrollBar->AddListener([](float v) { onScroll.Invoke(v); });
}

GameUI::~GameUI() {
  if (scrollBar && scrollListener) scrollBar->RemoveListener(scrollListener);
  if (Instance == this) Instance = nullptr;
}

// The touch surface is the level itself: a press that no control took.
void GameUI::Update() {
  if (qm::Input::GetMouseButtonDown(0)) {
    auto* ui = qm::Engine::Current() ? qm::Engine::Current()->FindSystem<qm::UISystem>() : nullptr;
    // Without a UI system every press counts as one on the level.
    if (!ui || !ui->Raycast(qm::Input::mousePosition())) isPointerDown = isPointerHold = true;
  }
  // The hold is set only by a press on the level, so letting go of a button is not reported as a
  // touch up.
  if (isPointerHold && !qm::Input::GetMouseButton(0)) {
    isPointerHold = false;
    isPointerUp = true;
  }
}

// Reading clears the flag: a touch waits until someone asks, and only the first caller gets it.
// GetTouchUp works the same way.
bool GameUI::GetTouchDown() {
  const bool was = isPointerDown;
  isPointerDown = false;
  return was;
}

bool GameUI::GetTouchUp() {
  const bool was = isPointerUp;
  isPointerUp = false;
  return was;
}

// The HUD back in play (a round skipped from the lose screen) pauses on the back key again.
void GameUI::Active() {
  // overrideBack serves one opening: Register gets it, then it is cleared.
  canBack = true;
  if (BackButtonController::Instance) BackButtonController::Instance->Register(this, overrideBack);
  gameObject->SetActive(true);
  overrideBack = false;
}

void GameUI::Hide() {
  // With a usable tween the HUD goes only when "close" has played; otherwise it goes at once.
  if (ani && ani->isActiveAndEnabled())
    ani->Play("close", [this] { Deactive(); });
  else
    Deactive();
}

void GameUI::Deactive() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::popUpClose, 0.5f);
  // This removes the HUD only from the top of the back stack. Under a result screen its entry
  // stays until the controller next drops inactive items.
  if (BackButtonController::Instance) BackButtonController::Instance->UnRegister(this);
  gameObject->SetActive(false);
}

void GameUI::OnBack() {
  if (!gameObject->activeInHierarchy()) return;
  // The controller popped the HUD before calling here, so it registers again to answer the next
  // press. That comes before the settings open, which leaves them free to go above it.
  if (BackButtonController::Instance) BackButtonController::Instance->Register(this, false);
  if (canBack) OpenSetting();
}

// Mode 0 is the normal game, 1 to 4 are challenges and 5 is the question mode with its hint and IQ
// bar. Mode 0 returns early, as its level line comes from SetLevel.
void GameUI::SetUp(int level, int mode) {
  canBack = true;
  if (questionText) questionText->gameObject->SetActive(mode == 5);
  SetActive(progressObj, false);
  SetActive(challengeObj, mode >= 1 && mode <= 4);
  SetActive(normalObj, mode == 0);
  SetActive(iqBarObj, mode == 5);
  Show();
  SetActive(hintObj, mode == 5);
  CheckAd();
  if (mode == 0) {
    SetActive(progressObj, true);
    return;
  }
  if (challengeLevelText) challengeLevelText->text = LevelLine(level);
  UpdateProgressPanel();
  if (modeText) {
    modeText->font = qm::Localization::Default().CurrentFont();
    // The mode is used directly as an index, so it must be one that MODE_NAMES covers.
    modeText->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
  }
}

void GameUI::SetLevel(int level) {
  shownLevel = level;
  // Levels count from 0 here, so level 0 reads 001; SetUp's challenge line prints its number
  // unchanged.
  if (levelText) levelText->text = LevelLine(level + 1);
}

void GameUI::UpdateProgressPanel() {
  ++progressUpdates;
  const GameController* game = GameController::Instance;
  // The controller's currentMode decides, not the mode given to SetUp, so the controller must be
  // up to date first. Without a controller the normal strip is used.
  MissionProgressPanel* strip = (game && game->currentMode != 0 ? progressChallengePanel : progressPanel).get();
  if (strip) strip->SetUp();
}

void GameUI::SetSkipButton(bool isActive) {
  isSkipButton = isActive;
  SetActive(skipBtn, isActive);
}

// Shows either the advert button or the heart button, never both: about an even chance, except
// that level 50 of mode 5 always gets the advert.
void GameUI::CheckAd() {
  GameController* game = GameController::Instance;
  bool isAd = false;
  if (game && game->currentMode == 5 && game->currentLevel == 50)
    isAd = true;
  else
    isAd = qm::Random::Range(0.0f, 1.0f) > 0.5f;
  SetActive(adBtnObj, isAd);
  SetActive(heartBtnObj, !isAd);
  if (bottom) bottom->anchoredPosition = {0, 0};
}

void GameUI::InitScroll() {
  SetScroll(false);
  // Hiding the bar has just set it to 1, so the 0 must come afterwards.
  if (scrollBar) scrollBar->SetValue(0);
}

void GameUI::SetScroll(bool isActive) {
  if (!scrollBar) return;
  scrollBar->gameObject->SetActive(isActive);
  if (!isActive) scrollBar->SetValue(1);
}

void GameUI::OpenPause() {
  // A test run opens the settings instead of closing the game.
  if (Controller::Instance && Controller::Instance->isTest) {
    OpenSetting();
    return;
  }
  if (GameController::Instance) GameController::Instance->Close();
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(homeSFX, 1.0f);
}

void GameUI::OpenSetting() {
  if (SettingPanel::Instance) SettingPanel::Instance->SetUp();
}

void GameUI::OpenHeart() {
  if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
}

void GameUI::ToHome() {
  if (GameController::Instance) GameController::Instance->Close();
}

void GameUI::Retry() {
  // Without a heart the press does nothing, not even a sound. No heart is spent in this method.
  if (!HeartManager::Instance || HeartManager::Instance->GetHeart() < 1) return;
  if (GameController::Instance) GameController::Instance->Retry();
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(retrySFX, 1.0f);
}

void GameUI::Skip() {
  if (!MasterControl::Instance) return;
  MasterControl::Instance->ShowRewardedAd([](bool isRewarded) {
    // The advert's answer comes later, so the controller and the map are looked up afresh here
    // rather than captured before it.
    GameController* game = GameController::Instance;
    if (!isRewarded || !game || !game->levelManager) return;
    LevelMap* map = game->levelManager->selectedLevelMap.get();
    if (!map) return;
    // Set before the win is triggered, so the code that handles the win can already see it.
    game->isInstantWin = true;
    if (game->currentMode != 0)
      map->Finish();
    else if (auto* normal = dynamic_cast<NormalLevelMap*>(map))
      normal->SetMissionWin();
    AnalyticsManager::Log("REWARDAD_SKIP_" + Pad3(game->currentLevel));
  });
}

void GameUI::ShowHint() {
  GameController* game = GameController::Instance;
  if (!game) return;
  const int level = game->currentLevel;
  if (!PrefInfo::IsHint(level, 5)) {
    if (!MasterControl::Instance) return;
    // The level is captured, so the reward unlocks the hint that was asked for. Once it is saved,
    // ShowHint runs again, finds it unlocked and goes on to the message.
    MasterControl::Instance->ShowRewardedAd([this, level](bool isRewarded) {
      if (!isRewarded) return;
      PrefInfo::SetHint(level, 5, true);
      ShowHint();
    });
    return;
  }
  auto& loc = qm::Localization::Default();
  if (MessagePanel::Instance)
    MessagePanel::Instance->SetUp(loc.Get("/Quest/Hint" + std::to_string(level)), loc.Get("/Common/hintText"), false);
}

void GameUI::ShowResult(int level, int earnedCoin) {
  lastResult = Result::Win;
  resultLevel = level;
  resultCoin = earnedCoin;
  ++resultCount;
  // From here the back key no longer opens the settings over the coming result; SetUp or Active
  // allows it again.
  canBack = false;
  if (SettingPanel::Instance && SettingPanel::Instance->IsShowing()) SettingPanel::Instance->Close();
  StartCoroutine(DoShowResult(level, earnedCoin));
}

void GameUI::ShowResultFail(int level, int earnedCoin) {
  lastResult = Result::Fail;
  resultLevel = level;
  resultCoin = earnedCoin;
  ++resultCount;
  canBack = false;
  StartCoroutine(DoShowResultFail(level));
}

void GameUI::HidePlayingMap() {
  GameController* game = GameController::Instance;
  LevelMap* map = game && game->levelManager ? game->levelManager->selectedLevelMap.get() : nullptr;
  if (!map) return;
  if (game->currentMode == 0) {
    // In the normal mode only the current inner map is deactivated, and the level map around it
    // stays active.
    if (auto* normal = dynamic_cast<NormalLevelMap*>(map); normal && normal->currentMap) normal->currentMap->Deactive();
  } else {
    map->Deactive();
  }
}

// A result screen opens with a tween from transparent: the round stays in view under it until
// the screen covers it, or the backdrop would flash between the round and the screen.
void GameUI::HidePlayingMapOnceOpen(qm::Component* panel) {
  // A missing or inactive panel counts as having no tween, so the round is hidden at once; the
  // same happens when Play returns false. The callback captures nothing, so it does not depend on
  // the HUD, which is deactivated right after.
  auto* tween = panel && panel->gameObject->activeInHierarchy() ? panel->GetComponent<qm::PanelTween>() : nullptr;
  if (!tween || !tween->Play("open", [] {
        HidePlayingMap();
      }))
    HidePlayingMap();
}

// With three saved keys the bonus crates come first and open the win screen when they close.
// The result screens open before the HUD goes: deactivating the HUD ends this routine.
qm::Routine GameUI::DoShowResult(int level, int earnedCoin) {
  co_await qm::WaitForSeconds(1.5f);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::clap, 1.0f);
  if (EffectManager::Instance) EffectManager::Instance->PlayFireWork2();
  if (PrefInfo::GetKey() > 2 && RandomCratePanel::Instance) {
    RandomCratePanel::Instance->SetUp();
    HidePlayingMapOnceOpen(RandomCratePanel::Instance);
  } else {
    if (ResultPanel::Instance) ResultPanel::Instance->SetUp(level, earnedCoin);
    HidePlayingMapOnceOpen(ResultPanel::Instance);
  }
  Deactive();
}

qm::Routine GameUI::DoShowResultFail(int level) {
  // The controller's coins are zeroed before the wait, so the lose screen opens with none earned;
  // resultCoin keeps the amount passed in.
  if (GameController::Instance) GameController::Instance->currentEarnedCoin = 0;
  co_await qm::WaitForSeconds(1.0f);
  if (ResultPanelFail::Instance) ResultPanelFail::Instance->SetUp(level);
  HidePlayingMapOnceOpen(ResultPanelFail::Instance);
  Deactive();
}

}  // namespace quill
