/*
 * Reads everything afresh from GameController::Instance on each call and stores nothing, so
 * answers follow the controller as it changes. IsTreasureRound builds on NormalMap, which in turn
 * narrows SelectedMap.
 */
#include "game/actors/LevelContext.h"

#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"

namespace quill {

LevelMap* LevelContext::SelectedMap() {
  GameController* gc = GameController::Instance;
  return gc && gc->levelManager ? gc->levelManager->selectedLevelMap.get() : nullptr;
}

// The cast turns both a missing map and a map of another class into null, so one check covers
// both.
NormalLevelMap* LevelContext::NormalMap() { return dynamic_cast<NormalLevelMap*>(SelectedMap()); }

int LevelContext::Mode() { return GameController::Instance ? GameController::Instance->currentMode : 0; }

bool LevelContext::IsLevelDone() { return GameController::Instance && GameController::Instance->isLevelDone; }

bool LevelContext::IsTreasureRound() {
  NormalLevelMap* nm = NormalMap();
  return nm && nm->GetRoundType(nm->GetCurrentRound()) == 1;
}

LevelContext::Items LevelContext::CarriedItems() {
  GameController* gc = GameController::Instance;
  if (!gc) return {};
  return {gc->isKey, gc->isBanana, gc->isTorch, gc->isJewel, gc->isScissor};
}

}  // namespace quill
