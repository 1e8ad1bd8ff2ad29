/*
 * Forwards the verdict of an animation clip to the level being played. OnClipEvent picks a handler
 * by event name and ignores other names; a win goes to the selected map's Check, a loss to the
 * Lose of the map nested in it.
 */
#include "game/modes/TestSceneCorrect.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"

namespace quill {
QM_TYPE(TestSceneCorrect)
QM_METHODS(TestSceneCorrect, SceneDone, SceneDoneLose)

namespace {
LevelMap* SelectedMap() {
  // Any missing link in the chain yields null, and both handlers then do nothing.
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  return lm ? lm->selectedLevelMap.get() : nullptr;
}
}  // namespace

void TestSceneCorrect::OnClipEvent(const qm::ClipEvent& e) {
  if (e.name == "SceneDone") SceneDone();
  else if (e.name == "SceneDoneLose") SceneDoneLose();
}

void TestSceneCorrect::SceneDone() {
  if (LevelMap* map = SelectedMap()) map->Check();
}

void TestSceneCorrect::SceneDoneLose() {
  // The cast gives null both for no map and for a map of another type, so one test covers the two.
  auto* normal = dynamic_cast<NormalLevelMap*>(SelectedMap());
  if (normal && normal->currentMap) normal->currentMap->Lose();
}

}  // namespace quill
