/*
 * Fills and shows the panel that follows a challenge mode, and leads the player back to normal
 * mode. SetUp picks the picture and texts and works out the normal level to offer; PlayNormalLevel
 * closes the panel and starts that mode at the furthest round reached, or opens the heart panel
 * when there are no hearts.
 */
#include "game/flow/FinishChallengePanel.h"

#include <algorithm>

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS_DERIVED(FinishChallengePanel, Panel, modeText, playText, previewImg, previewSprites, clip)
QM_METHODS(FinishChallengePanel, PlayNormalLevel)

void FinishChallengePanel::SetUp(int mode) {
  auto& loc = qm::Localization::Default();
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, 1.0f);
  if (EffectManager::Instance) EffectManager::Instance->PlayFireWork2();
  // Pictures start at mode 1, so mode 1 takes sprite 0; a mode out of range keeps the picture
  // already there.
  if (previewImg && mode >= 1 && mode <= static_cast<int>(previewSprites.size()))
    previewImg->sprite = previewSprites[static_cast<size_t>(mode - 1)];
  if (modeText && mode >= 0 && mode < static_cast<int>(Controller::MODE_NAMES.size())) {
    modeText->text = Controller::MODE_NAMES[static_cast<size_t>(mode)];
    modeText->font = loc.CurrentFont();
  }
  if (playText && Controller::Instance) {
    const Controller& c = *Controller::Instance;
    const int m = std::min(PrefInfo::GetTotalUnlockedLevel(0), c.GetTotalLevel());
    // GetLevel counts from 0 and the player from 1. With missions of 1, 3 and 2 rounds, m = 3 and
    // furthest round 1 give index 5, shown as 6. Past the last mission GetLevel returns the total,
    // so the cap keeps the number at 6.
    const int shown = std::min(c.GetLevel(m - 1, PrefInfo::GetMaxRound(m, 0)) + 1, c.GetTotalLevel());
    playText->text = qm::Localization::FormatText("{0}\n<size=25><color=#4C8029>{1} {2}",
                                                  {loc.Get("/Common/PlayNormalModeText"), loc.Get("/Common/LevelText"),
                                                   std::to_string(shown)});
  }
  Show();
}

void FinishChallengePanel::PlayNormalLevel() {
  Close();
  GameController* gc = GameController::Instance;
  if (!gc) return;
  // A missing HeartManager counts as having no hearts.
  if (HeartManager::Instance && HeartManager::Instance->GetHeart() > 0) {
    const int u = PrefInfo::GetTotalUnlockedLevel(0);
    PrefInfo::SetRound(u, 0, PrefInfo::GetMaxRound(u, 0));
    const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(0) : 0;
    gc->SetUp(std::min(total, u), 0, false, false);
  } else {
    gc->Close();
    if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
  }
}

}  // namespace quill
