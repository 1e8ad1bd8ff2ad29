#pragma once
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/flow/NormalLevelMap.h"

namespace quill::test {

// A round of the fixture missions: no puzzle of its own, but it wins the way a real round
// does (a short wait, cut short by a granted skip, then the mission moves on). Each test
// binary registers its own kind, which says how the round sets up.
class WinningRoundMap : public LevelMap {
 public:
  void Finish() override {
    if (isFinished) return;
    isFinished = true;
    StartCoroutine(DoWin());
  }

 private:
  qm::Routine DoWin() {
    float waited = 0;
    while (waited < 0.5f && !GameController::Instance->isInstantWin) {
      co_await qm::NextFrame();
      waited += qm::Time::deltaTime;
    }
    if (auto* root = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get()))
      root->SetRound();
  }
};

}  // namespace quill::test
