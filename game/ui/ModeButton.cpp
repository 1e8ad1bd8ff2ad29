#include "game/ui/ModeButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/LevelManager.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/FinishEndlessPanel.h"
#include "game/ui/Home.h"
#include "game/ui/LevelChallengePanel.h"

namespace quill {
QM_FIELDS(ModeButton, mode, text, notiObj, iconSprites, disableSprites, panelLockSprite, panelUnlockSprite, img,
          panelImg)
QM_METHODS(ModeButton, OnSelected)

std::string ModeButton::TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void ModeButton::OnEnable() { Refresh(); }

void ModeButton::Refresh() {
  const size_t slot = static_cast<size_t>(std::max(0, mode - 1));
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(mode) : 0;
  const int n = std::min(Controller::Instance ? Controller::Instance->GetMaxLevel(mode) : 0, total);
  if (n > 0) {
    if (img && slot < iconSprites.size()) img->SetSprite(iconSprites[slot].get());
    canSelect = true;
    if (panelImg) panelImg->SetSprite(panelUnlockSprite.get());
    const int d = PrefInfo::GetTotalUnlockedLevel(mode) - 1;
    if (text) text->text = TwoDigits(d) + "/" + TwoDigits(n);
    if (notiObj) notiObj->SetActive(d < n);
    return;
  }
  if (notiObj) notiObj->SetActive(false);
  if (img && slot < disableSprites.size()) img->SetSprite(disableSprites[slot].get());
  canSelect = false;
  if (panelImg) panelImg->SetSprite(panelLockSprite.get());
  if (!text) return;
  if (total == 0) {
    text->text = qm::Localization::Default().Get("/Common/ComingSoonText");
  } else {
    const int opensAt = Controller::Instance ? Controller::Instance->levelChallengeUnlock[slot][0] : 0;
    text->text = "<sprite=4>" + qm::Localization::Default().Get("/Common/LvText") + std::to_string(opensAt);
  }
}

void ModeButton::Update() {
  if (!notiObj || !notiObj->activeSelf()) return;
  const float s = 1 + 0.125f * std::sin(a);
  notiObj->transform->localScale = {s, s, 1};
  a += std::numbers::pi_v<float> / 20;
}

// A mode with levels of its own opens its grid, which says at which normal-mode level a closed
// mode opens (the IQ mode opens its packs instead); one without any tells the player more levels
// are coming.
void ModeButton::OnSelected() {
  const int total = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(mode) : 0;
  // The IQ mode opens by packs, each with its own unlock level: the home screen decides.
  if (mode == 5 && total > 0 && Home::Instance && Controller::Instance) {
    Home::Instance->PlayIQMode(Controller::Instance->iqPack);
    return;
  }
  if (total > 0 && LevelChallengePanel::Instance) {
    LevelChallengePanel::Instance->SetUp(mode);
    return;
  }
  if (FinishEndlessPanel::Instance) FinishEndlessPanel::Instance->SetUp(MoreLevelsText);
}

}  // namespace quill
