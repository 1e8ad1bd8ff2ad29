#include "ScreensRoundMap.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"

namespace quill::test {
QM_TYPE_DERIVED(ScreensRoundMap, LevelMap)

void ScreensRoundMap::SetUp(int) {
  Init();
  isFinished = false;
  Active();
}

void ScreensRoundMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoWin());
}

qm::Routine ScreensRoundMap::DoWin() {
  float waited = 0;
  while (waited < 0.5f && !GameController::Instance->isInstantWin) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
  }
  if (auto* root = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get()))
    root->SetRound();
}

}  // namespace quill::test
