/*
 * Steps a player's count and, on submit, compares it with the target to call Check or Lose on the
 * selected map.
 */
#include "game/ui/CountPanel.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"

namespace quill {
QM_FIELDS(CountPanel, current, target, countText)
QM_METHODS(CountPanel, UpdateText, Submit)

void CountPanel::UpdateText(int dir) {
  current += dir;
  if (countText) countText->text = std::to_string(current);
}

void CountPanel::Submit() {
  GameController* game = GameController::Instance;
  LevelMap* map = game && game->levelManager ? game->levelManager->selectedLevelMap.get() : nullptr;
  // With no controller, level manager or selected map, the answer is ignored and the count stays.
  if (!map) return;
  if (current == target)
    map->Check();
  else
    map->Lose();
}

}  // namespace quill
