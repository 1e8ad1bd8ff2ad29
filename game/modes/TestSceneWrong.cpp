/*
 * Start launches a coroutine that waits, then calls Lose on the selected map.
 */
#include "game/modes/TestSceneWrong.h"

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"

namespace quill {
QM_TYPE(TestSceneWrong)

void TestSceneWrong::Start() { StartCoroutine(DoLose()); }

qm::Routine TestSceneWrong::DoLose() {
  co_await qm::WaitForSeconds(1.0f);
  // Looked up after the wait, so the loss goes to the map selected at that moment; a missing link
  // ends it quietly.
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  if (LevelMap* map = lm ? lm->selectedLevelMap.get() : nullptr) map->Lose();
}

}  // namespace quill
