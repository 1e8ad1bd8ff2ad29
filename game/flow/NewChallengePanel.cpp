/*
 * Fills and shows an offer to play a challenge mode, then carries out the player's choice. SetUp
 * stores the mode that both choices read later, so it has to run before either of them. Each
 * choice closes the panel first, then starts that mode or moves on to the next level, and logs
 * what was picked.
 */
#include "game/flow/NewChallengePanel.h"

#include <algorithm>

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelManager.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ResultPanel.h"

namespace quill {
QM_FIELDS_DERIVED(NewChallengePanel, Panel, modeText, messageText, lvText, previewImg, previewSprites, clip)
QM_METHODS(NewChallengePanel, PlayNow, ContinueNormalMode)

void NewChallengePanel::SetUp(int mode) {
  auto& loc = qm::Localization::Default();
  currentMode = mode;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, 0.7f);
  if (EffectManager::Instance) EffectManager::Instance->PlayFireWork2();
  if (modeText && mode >= 0 && mode < static_cast<int>(Controller::MODE_NAMES.size())) {
    modeText->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
    modeText->font = loc.CurrentFont();
  }
  // Mode 1 uses sprite 0, so three sprites cover modes 1 to 3. For a mode outside the range the
  // image keeps the sprite it had.
  if (previewImg && mode >= 1 && mode <= static_cast<int>(previewSprites.size()))
    previewImg->sprite = previewSprites[static_cast<size_t>(mode - 1)];
  // A maximum level of 5 still announces a new mode, while 6 announces more levels, as does a
  // missing Controller.
  const bool isJustOpened = Controller::Instance && Controller::Instance->GetMaxLevel(mode) < 6;
  if (messageText)
    messageText->text = loc.Get(isJustOpened ? "/NewMode/NewModeUnlockedText" : "/NewMode/MoreLevelUnlockedText");
  GameController* gc = GameController::Instance;
  const int nextShown = gc ? gc->CurrentRoundNumber() + 1 : 0;
  if (lvText) lvText->text = loc.Get("/Common/LevelText") + " " + std::to_string(nextShown);
  Show();
}

void NewChallengePanel::PlayNow() {
  Close();
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(currentMode) : 0;
  // The unlocked count is capped by the levels that exist: with 12 unlocked and a total of 10,
  // level 10 is started.
  if (GameController::Instance)
    GameController::Instance->SetUp(std::min(PrefInfo::GetTotalUnlockedLevel(currentMode), total), currentMode, false, false);
  AnalyticsManager::Log("NEWCHALLENGEPANEL_" + GameModeName(currentMode) + "_PLAYNOW");
}

void NewChallengePanel::ContinueNormalMode() {
  Close();
  if (ResultPanel::Instance) ResultPanel::Instance->SkipEndGame();
  if (GameController::Instance) GameController::Instance->NextLevel();
  AnalyticsManager::Log("NEWCHALLENGEPANEL_" + GameModeName(currentMode) + "_CONTINUENORMALMODE");
}

}  // namespace quill
