/*
 * Runs one choice round from set-up to a single verdict. SetUp removes leftover copies and reopens
 * the round by clearing isFinished. After that, whichever of Finish or Lose comes first sets the
 * flag, and the later one returns without effect. A win waits about a second and then calls
 * SetRound on the selected map, while a loss uses a heart and ends the game at once.
 */
#include "game/modes/ChoiceLevelMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/CameraShake.h"
#include "game/modes/HandTut.h"
#include "game/modes/RockSpawner.h"
#include "game/progress/HeartManager.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_TYPE_DERIVED(ChoiceLevelMap, LevelMap)
QM_METHODS(ChoiceLevelMap, Clean, HideLevel, OnClean)

void ChoiceLevelMap::Init() {
  if (!isInit) isInit = true;
}

void ChoiceLevelMap::SetUp(int) {
  Clean();
  if (GameUI* ui = GameUI::Instance) ui->InitScroll();
  Init();
  isFinished = false;
  // Both levels of children are checked, so a map without a nested first child keeps the
  // dynamicContent it had.
  if (gameObject->childCount() > 0 && gameObject->GetChild(0)->childCount() > 0)
    dynamicContent = gameObject->GetChild(0)->GetChild(0);
  if (HandTut* hand = HandTut::Instance) hand->Hide();
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(false);
}

void ChoiceLevelMap::Check() {
  if (!isFinished) Finish();
}

void ChoiceLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoFinish());
}

qm::Routine ChoiceLevelMap::DoFinish() {
  float waited = 0;
  while (waited < 1.0f) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
  }
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  // The cast gives null when the selected map is of another type, and then no round is set.
  if (auto* normal = lm ? dynamic_cast<NormalLevelMap*>(lm->selectedLevelMap.get()) : nullptr) normal->SetRound();
}

void ChoiceLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  if (HeartManager* hearts = HeartManager::Instance) hearts->UseHeart();
  if (GameController* gc = GameController::Instance) gc->GameOver();
}

void ChoiceLevelMap::GenRock(qm::GameObject* obj, qm::GameObject* other) {
  if (RockSpawner* rocks = RockSpawner::Instance) rocks->GenRock(obj, other);
}

void ChoiceLevelMap::Clean() {
  DestroyCopies();
  cleaning = true;
}

void ChoiceLevelMap::HideLevel() {
  if (content) qm::Destroy(content.get());
  gameObject->SetActive(false);
}

}  // namespace quill
