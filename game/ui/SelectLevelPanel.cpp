/*
 * Shows the normal mode's levels a page at a time and starts the one that is picked. The
 * zero-based page in current drives everything: SetUp, Next and Previous change it, then
 * PrepareButton and SetText redraw the grid and the page line from it. Update turns swipes into
 * Next or Previous. OnSelected needs a life before it hands the level to Controller.
 */
#include "game/ui/SelectLevelPanel.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Home.h"
#include "game/ui/LevelButton.h"

namespace quill {
QM_FIELDS_DERIVED(SelectLevelPanel, Panel, buttons, pageText, nextBtn, prevBtn, levelPerPage)
QM_METHODS(SelectLevelPanel, Next, Previous)

namespace {
int Total() { return Controller::Instance ? Controller::Instance->GetTotalLevel() : 0; }
}  // namespace

// Counts from 0: with 20 to a page, 40 levels end on page 1 and 41 on page 2. No levels, or a page
// size of 0, gives page 0.
int SelectLevelPanel::LastPage() const { return levelPerPage > 0 ? std::max(0, Total() - 1) / levelPerPage : 0; }

void SelectLevelPanel::SetUp() {
  if (Home::Instance && Home::Instance->isStarted) return;
  if (Home::Instance) Home::Instance->isQuitActive = true;
  // Opens on the page of the next level. Levels count from 1, so 20 is still on page 0 and 21 is
  // on page 1.
  current = levelPerPage > 0 ? (Home::NextLevel() - 1) / levelPerPage : 0;
  if (current < 0) current = 0;
  SetText();
  PrepareButton(0);
  Show();
  AnalyticsManager::Log("PANEL_SelectLevel_Open");
}

// Wraps from the last page to the first, as Previous does the other way round.
void SelectLevelPanel::Next() {
  current = current >= LastPage() ? 0 : current + 1;
  PrepareButton(0);
  SetText();
}

void SelectLevelPanel::Previous() {
  current = current <= 0 ? LastPage() : current - 1;
  PrepareButton(0);
  SetText();
}

void SelectLevelPanel::PrepareButton(int mode) {
  const int total = Total();
  const int next = Home::NextLevel();
  for (size_t i = 0; i < buttons.size(); ++i) {
    LevelButton* button = buttons[i].get();
    if (!button) continue;
    // Zero-based, while the checks below use level + 1: slot 3 of page 1 is index 23, which is
    // level 24. It is the current one if the next level is 24, and open if the next level is 24 or
    // more.
    const int level = static_cast<int>(i) + levelPerPage * current;
    if (level + 1 <= total) {
      button->SetUp(level, mode, level + 1 == next, next >= level + 1);
      button->gameObject->SetActive(true);
    } else {
      // Empties the rest of the last page: of 45 levels, page 2 shows five buttons and hides the
      // others.
      button->gameObject->SetActive(false);
    }
  }
}

void SelectLevelPanel::SetText() {
  // Levels that fit on a single page, such as 20 at 20 per page, need no arrows.
  const bool isPaged = levelPerPage < Total();
  if (nextBtn) nextBtn->SetActive(isPaged);
  if (prevBtn) prevBtn->SetActive(isPaged);
  if (pageText) pageText->text = std::to_string(current + 1) + "/" + std::to_string(LastPage() + 1);
}

void SelectLevelPanel::OnSelected(LevelButton* button) {
  // A missing HeartManager counts as having no lives, so the lives panel opens instead of the
  // level.
  if (!HeartManager::Instance || HeartManager::Instance->GetHeart() <= 0) {
    if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
    Close();
    return;
  }
  Close();
  Controller* c = Controller::Instance;
  if (!c) return;
  const MissionInfo m = c->GetMission(button->level);
  // The mission counts from 0 and the calls take it from 1: mission 4 is played and stored as 5.
  c->PlayChallenge(m.mission + 1, 0);
  PrefInfo::SetRound(m.mission + 1, 0, m.round);
}

void SelectLevelPanel::Deactive() {
  // Forgets a swipe in progress, so a release after the panel opens again can't turn the page.
  isSwiping = false;
  Panel::Deactive();
  if (Home::Instance) Home::Instance->isQuitActive = false;
}

// A swipe turns the page: its start is remembered, its end decides. Only a touch that began
// on the open grid counts (the tap that opened it ends here too).
void SelectLevelPanel::Update() {
  if (qm::Input::GetMouseButtonDown(0)) {
    pos = qm::Input::mousePosition();
    isSwiping = true;
  }
  if (!isSwiping || !qm::Input::GetMouseButtonUp(0)) return;
  isSwiping = false;
  const qm::Vec2 end = qm::Input::mousePosition();
  // Up to 5 units sideways is a tap and is left to the buttons; vertical movement isn't looked at.
  // From x = 300 to 200 goes to the next page, the reverse to the previous one.
  if (std::fabs(pos.x - end.x) <= 5) return;
  if (pos.x > end.x)
    Next();
  else
    Previous();
}

}  // namespace quill
