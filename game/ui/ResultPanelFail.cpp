/*
 * Decides what a player can do after losing a level, from the lives left and the mode. SetUp hides
 * the choices and shows one of three sets: get a life, skip or retry in the normal mode, retry or
 * switch to the normal mode after a challenge. Retry and UpdateButton meet in RetryOrOfferLives,
 * which either restarts the level or turns the screen into an offer of lives. The rewarded adverts
 * act in their callbacks, and only once the reward is granted.
 */
#include "game/ui/ResultPanelFail.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MasterControl.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/Home.h"
#include "game/ui/ResultPanel.h"

namespace quill {
QM_FIELDS_DERIVED(ResultPanelFail, Panel, levelText, levelText2, challengeLevelText, modeLevelText, adBtn, liveBtn,
                  skipBtn, retryBtn, retrySmall, playNormalBtn, heartBtnObj, topBtnNormal, topBtnChallenge, bgSprites,
                  bgImage, heroAnim, titleAnim)
QM_METHODS(ResultPanelFail, Retry, RetryNoHeart, WatchAd, FreeGift, PlayNormalMode, Home)

namespace {
// Prefers the manager's count and falls back to the stored one when there is no manager.
int Hearts() { return HeartManager::Instance ? HeartManager::Instance->GetHeart() : PrefInfo::GetHeart(); }
}  // namespace

void ResultPanelFail::SetUp(int level) {
  GameController* game = GameController::Instance;
  const int mode = game ? game->currentMode : 0;
  canClick = true;
  if (bgImage && mode < static_cast<int>(bgSprites.size())) bgImage->SetSprite(bgSprites[static_cast<size_t>(mode)].get());
  SetActive(topBtnChallenge, mode != 0);
  SetActive(topBtnNormal, mode == 0);
  if (game) game->canDrawPin = false;
  const int h = Hearts();
  // Clears the set left by the last loss; exactly one of the three branches further down fills it
  // again.
  for (auto* obj : {&skipBtn, &playNormalBtn, &liveBtn, &retrySmall, &retryBtn, &heartBtnObj}) SetActive(*obj, false);

  // The number that the out-of-lives event reports: the round number in the normal mode, the given
  // level in a challenge.
  int shown = level;
  if (mode != 0) {
    auto& loc = qm::Localization::Default();
    const std::string word = loc.Get("/Common/LevelText");
    // Names the normal level that comes next, not the challenge level just lost.
    SetText(levelText2, word + " " + std::to_string(Home::NextLevel()));
    SetText(levelText, GameUI::LevelLine(level));
    SetText(challengeLevelText, word + " " + std::to_string(level));
    if (modeLevelText) {
      modeLevelText->font = loc.CurrentFont();
      modeLevelText->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
    }
  } else {
    shown = game ? game->CurrentRoundNumber() : level;
    SetText(levelText, GameUI::LevelLine(shown));
  }

  Active();
  // WatchAd disables it after a reward, so a new loss has to enable it again.
  if (adBtn) adBtn->SetInteractable(true);
  // Tested before the mode, because without lives neither retry nor skip is offered in any mode.
  if (h <= 0) {
    SetActive(liveBtn, true);
    SetActive(heartBtnObj, true);
    AnalyticsManager::Log("OUTOFHEART_" + GameUI::Pad3(shown));
  } else if (mode == 0) {
    SetActive(skipBtn, true);
    SetActive(retryBtn, true);
  } else {
    SetActive(playNormalBtn, true);
    SetActive(retrySmall, true);
  }
  if (heroAnim) {
    ResultPanel::DressHero(heroAnim.get());
    heroAnim->Play("lose", "lose_loop");
  }
  if (titleAnim) titleAnim->Play("start_lose", "idle_lose");
}

// Doesn't look at canClick; that check belongs to Retry. No life is taken here either, the count
// is only read.
void ResultPanelFail::RetryOrOfferLives() {
  if (Hearts() >= 1) {
    Close();
    if (GameController::Instance) GameController::Instance->Retry();
    return;
  }
  // The screen stays open on this path and Retry has just cleared the flag, so without this line
  // later presses would be ignored.
  canClick = true;
  SetActive(liveBtn, true);
  SetActive(heartBtnObj, true);
  SetActive(skipBtn, false);
  SetActive(retryBtn, false);
  SetActive(playNormalBtn, false);
  if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
}

void ResultPanelFail::Retry() {
  if (!canClick) return;
  canClick = false;
  RetryOrOfferLives();
}

// Does more than refresh: with at least one life it closes the screen and restarts the level at
// once. It skips the canClick check, so it works after a press has been used up.
void ResultPanelFail::UpdateButton() {
  ++buttonUpdates;
  RetryOrOfferLives();
}

// Restarts without counting lives. WatchAd schedules it once the reward is in.
void ResultPanelFail::RetryNoHeart() {
  Close();
  if (GameController::Instance) GameController::Instance->Retry();
}

void ResultPanelFail::WatchAd() {
  if (!MasterControl::Instance) return;
  MasterControl::Instance->ShowRewardedAd([this](bool isRewarded) {
    if (!isRewarded) return;
    // Stops a second advert from being started during the 0.6 seconds before the level restarts.
    if (adBtn) adBtn->SetInteractable(false);
    if (HeartManager::Instance) HeartManager::Instance->AddHeart(1);
    Invoke(&ResultPanelFail::RetryNoHeart, 0.6f);
    AnalyticsManager::Log("REWARDAD_ENDGAMEMORELIVE");
  });
}

void ResultPanelFail::FreeGift() {
  if (!MasterControl::Instance) return;
  MasterControl::Instance->ShowRewardedAd([this](bool isRewarded) {
    if (!isRewarded) return;
    Close();
    GameController* game = GameController::Instance;
    if (!game) return;
    // Read before QuickSkip so that the events name the level that was skipped, even if the game
    // has moved on.
    const int level = game->currentLevel;
    game->QuickSkip();
    AnalyticsManager::Log("REWARDAD_SKIP_" + GameUI::Pad3(level));
    AnalyticsManager::Log("REWARDAD_SKIP_ENDGAME_" + GameUI::Pad3(level));
  });
}

void ResultPanelFail::PlayNormalMode() {
  Close();
  ResultPanel::StartNormalMode();
}

// Shares its name with the class Home. Home::NextLevel in SetUp still finds the class, because a
// name before "::" is looked up without regard to functions.
void ResultPanelFail::Home() {
  Close();
  if (GameController::Instance) GameController::Instance->Close();
}

// Without lives the screen stays, and so does its place on the back-button stack.
void ResultPanelFail::OnBack() {
  // Back means retry here, while on the win screen it leads home. Retry still applies its canClick
  // check.
  if (PrefInfo::GetHeart() > 0)
    Retry();
  else
    StayOnBackStack();
}

}  // namespace quill
