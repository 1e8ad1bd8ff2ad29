/*
 * Passes a press to the selected level map, as a check or as a loss, and ignores it without a map.
 */
#include "game/input/SelectionHandler.h"

#include "engine/reflect/Reflect.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"

namespace quill {
QM_FIELDS(SelectionHandler, isCorrect)

void SelectionHandler::OnPointerDown(const qm::PointerEventData&) {
  LevelMap* map = LevelContext::SelectedMap();
  if (!map) return;
  if (isCorrect)
    map->Check();
  else
    map->Lose();
}

}  // namespace quill
