/*
 * Shows the levels of one challenge mode page by page, or a locked view while the mode is closed.
 * SetUp picks the mode and the page, and the other methods work from currentMode and current. Next
 * and Previous move the page and then refresh the tiles and the texts. A tapped tile comes back
 * through OnSelected, which closes the panel and starts the level.
 */
#include "game/ui/LevelChallengePanel.h"

#include <algorithm>

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/LevelManager.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/Home.h"
#include "game/ui/LevelButton.h"

namespace quill {
QM_FIELDS_DERIVED(LevelChallengePanel, Panel, buttons, nextText, previousText, modeNameText, lockText, normalLevelText,
                  pageText, unlockObj, lockObj, nextBtn, prevBtn, modeSprites, modeDisableSprites, modePreviewImg,
                  modeNamePanel, levelPerPage)
QM_METHODS(LevelChallengePanel, SetUp, Next, Previous, PlayNormalLevel)

int LevelChallengePanel::LevelCount() const {
  return LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(currentMode) : 0;
}

int LevelChallengePanel::Pages() const {
  // Rounds up without a remainder test: at 20 a page, 40 levels give 39 / 20 + 1 = 2 pages and 41
  // give 3. An empty mode still has one page.
  return levelPerPage > 0 ? std::max(0, LevelCount() - 1) / levelPerPage + 1 : 1;
}

// True only when a Controller exists, which is why SetUp can use Controller::Instance unchecked in
// its closed branch.
bool LevelChallengePanel::IsClosed() const {
  const Controller* c = Controller::Instance;
  return c && c->GetMaxLevel(currentMode) < 1 && !c->isTest;
}

void LevelChallengePanel::SetUp(int mode) {
  if (Home::Instance && Home::Instance->isStarted) return;
  // Mode 0 is the normal game and has no grid here. The lower limit also keeps currentMode - 1 a
  // valid index for the tables that start at mode 1.
  currentMode = std::clamp(mode, 1, 5);
  // Holds back the menu's quit prompt until Deactive clears it again.
  if (Home::Instance) Home::Instance->isQuitActive = true;
  const int count = LevelCount();
  current = levelPerPage > 0 ? std::max(0, std::min(PrefInfo::GetTotalUnlockedLevel(currentMode), count - 1)) / levelPerPage : 0;
  // Reads currentMode and current, so both must be set by now.
  SetTexts();
  if (modeNameText) modeNameText->font = qm::Localization::Default().CurrentFont();
  if (IsClosed()) {
    SetActive(lockObj, true);
    SetActive(unlockObj, false);
    auto& loc = qm::Localization::Default();
    SetText(normalLevelText, loc.Get("/Common/LevelText") + " " + std::to_string(Home::NextLevel()));
    const int opensAt = Controller::Instance->levelChallengeUnlock[static_cast<size_t>(currentMode - 1)][0];
    if (lockText) {
      lockText->font = loc.CurrentFont();
      lockText->text = loc.Format("/ChallengePopUp/LockText", opensAt);
    }
  } else {
    PrepareButtons();
    SetActive(lockObj, false);
    SetActive(unlockObj, true);
  }
  Show();
}

void LevelChallengePanel::Deactive() {
  Panel::Deactive();
  if (Home::Instance) Home::Instance->isQuitActive = false;
}

void LevelChallengePanel::Next() {
  // Paging wraps round: after the last page comes the first, and Previous does the reverse.
  current = current + 1 >= Pages() ? 0 : current + 1;
  PrepareButtons();
  SetTexts();
}

void LevelChallengePanel::Previous() {
  current = current <= 0 ? Pages() - 1 : current - 1;
  PrepareButtons();
  SetTexts();
}

void LevelChallengePanel::PrepareButtons() {
  const Controller* c = Controller::Instance;
  const int n = LevelCount();
  const int u = std::min(PrefInfo::GetTotalUnlockedLevel(currentMode), n);
  // The next level to play is limited both by the player's progress and by what the Controller
  // allows. With 50 levels, progress 12 and a maximum of 8, tile 8 is the next one, 1 to 7 are
  // passed and 9 onwards are locked.
  const int k = std::min(u, c ? c->GetMaxLevel(currentMode) : 0);
  const bool isTest = c && c->isTest;
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelButton* button = buttons[i].get();
    if (!button) continue;
    // On page index 2 with 20 a page, the tile at i = 3 has index 43 and shows level 44.
    const int index = static_cast<int>(i) + levelPerPage * current;
    const int shown = index + 1;
    button->gameObject->SetActive(shown <= n);
    // The test switch unlocks the later tiles too, but the highlight stays on k.
    if (shown <= n) button->SetUp(index, currentMode, shown == k, shown <= k || isTest);
  }
}

void LevelChallengePanel::SetTexts() {
  const bool isPaged = LevelCount() > levelPerPage;
  SetActive(nextBtn, isPaged);
  SetActive(prevBtn, isPaged);
  const size_t slot = static_cast<size_t>(currentMode - 1);
  SetText(modeNameText, Controller::MODE_NAMES[static_cast<size_t>(currentMode)]);
  SetText(pageText, std::to_string(current + 1) + "/" + std::to_string(Pages()));
  const auto& sprites = IsClosed() ? modeDisableSprites : modeSprites;
  if (modePreviewImg && slot < sprites.size()) modePreviewImg->SetSprite(sprites[slot].get());
}

void LevelChallengePanel::OnSelected(LevelButton* button) {
  if (!button) return;
  Close();
  // Tiles count levels from 0, PlayChallenge from 1.
  if (Controller::Instance) Controller::Instance->PlayChallenge(button->level + 1, currentMode);
}

void LevelChallengePanel::PlayNormalLevel() {
  Close();
  const int count = LevelManager::Instance ? LevelManager::Instance->GetTotalLevel(0) : 0;
  // Progress can run past the last level; with 100 levels and progress 101, level 100 is played.
  const int n = std::min(count, PrefInfo::GetTotalUnlockedLevel(0));
  if (Controller::Instance) Controller::Instance->PlayChallenge(n, 0);
}

}  // namespace quill
