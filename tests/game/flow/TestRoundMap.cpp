#include "TestRoundMap.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"

namespace quill::test {
QM_TYPE_DERIVED(TestRoundMap, LevelMap)

void TestRoundMap::SetUp(int) {
  Init();
  isFinished = false;
  dynamicContent = gameObject->childCount() > 0 ? gameObject->GetChild(0) : nullptr;
  ++setUpCount;
}

void TestRoundMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoWin());
}

qm::Routine TestRoundMap::DoWin() {
  float waited = 0;
  while (waited < 0.5f && !GameController::Instance->isInstantWin) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
  }
  if (auto* root = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get()))
    root->SetRound();
}

}  // namespace quill::test
