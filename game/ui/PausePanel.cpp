/*
 * Shows the current level in the pause menu and passes the player's choice to the game controller,
 * which does the leaving or restarting.
 */
#include "game/ui/PausePanel.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/ui/SelectLevelPanel.h"

namespace quill {
QM_FIELDS_DERIVED(PausePanel, Panel, levelText)
QM_METHODS(PausePanel, BackHome, SelectLevel, Retry, Setting, Resume)

std::string PausePanel::LevelLine(int level) {
  // Integer division groups the levels by four: level 4 gives 3 / 4 + 1 = 1 and level 8 gives 7 /
  // 4 + 1 = 2, while the level number runs on across chapters.
  return "Chapter " + std::to_string((level - 1) / 4 + 1) + "-Level " + std::to_string(level);
}

void PausePanel::SetUp() {
  if (levelText && GameController::Instance) levelText->text = LevelLine(GameController::Instance->currentLevel);
  Show();
}

void PausePanel::BackHome() {
  Close();
  if (GameController::Instance) GameController::Instance->Close();
}

// The game controller leaves the level; the level list is ours to open.
void PausePanel::SelectLevel() {
  Close();
  if (GameController::Instance) GameController::Instance->ToLevelMenu();
  if (SelectLevelPanel::Instance) SelectLevelPanel::Instance->SetUp();
}

void PausePanel::Retry() {
  if (GameController::Instance) GameController::Instance->Retry();
  Close();
}

}  // namespace quill
