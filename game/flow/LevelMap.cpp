/*
 * A child layout stays hidden as a template and each round is played on a live copy of it. Attach
 * makes that copy and DestroyCopies removes it, which has to happen first, since Attach overwrites
 * content without destroying what it held. Finish and Lose only latch isFinished here, so the
 * first verdict stands until the flag is reset, and any further ending is left to the overriding
 * maps.
 */
#include "game/flow/LevelMap.h"

#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(LevelMap, mission, missionLevel, tempMap, dynamicObj, next, isEnd, isInstantWin, bgSprite, ambienceClip)

void LevelMap::OnDrag(qm::Component*) {}
void LevelMap::ShowHint() {}

void LevelMap::Attach(qm::GameObject*) {
  // Only a call without a template takes child 0; later calls keep tempMap, so a live copy, also a
  // child of this object, is not mistaken for it.
  if (!tempMap) {
    if (gameObject->childCount() == 0) {
      qm::Log::Error("LevelMap " + gameObject->name + " has no layout to copy");
      return;
    }
    tempMap = gameObject->GetChild(0);
    tempMap->SetActive(false);
  }
  qm::GameObject* copy = qm::Instantiate(tempMap.get(), gameObject);
  copy->name = "map" + std::to_string(t);
  ++t;
  copy->SetActive(true);
  content = copy;
  isAttached = true;
}

void LevelMap::Init() {
  if (!isInit) isInit = true;
}

void LevelMap::Check() {}

void LevelMap::Finish() {
  if (!isFinished) isFinished = true;
}

void LevelMap::Lose() {
  if (!isFinished) isFinished = true;
}

void LevelMap::SetUp(int newLevel) {
  qm::Log::Info("SETUP " + gameObject->name);
  level = newLevel;
  Active();
}

void LevelMap::Show() { Active(); }

void LevelMap::Active() { gameObject->SetActive(true); }

void LevelMap::Deactive() {
  qm::Log::Info("DEACTIVE LEVELMAP: " + gameObject->name);
  gameObject->SetActive(false);
}

void LevelMap::DestroyCoin() {
  if (canPlaySFX) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SoundManager::Instance->GetCoinDestroyClip(), 0.05f);
    canPlaySFX = false;
    Invoke(&LevelMap::ResetPlaySFX, 0.7f);
  }
  // A decided level has nothing left to lose, and a hero who won has nothing to be sad about.
  if (!isCoinDestroyed && !isFinished) {
    ++totalDestroyedCoin;
    // Coins one to three only count. A coin destroyed while the sound is held back is silent but
    // still counts.
    if (totalDestroyedCoin >= 4) {
      if (auto* h = dynamic_cast<Hero*>(hero.get())) h->SadFace();
      Lose();
      isCoinDestroyed = true;
    }
  }
}

void LevelMap::DestroyCopies() {
  if (content) qm::Destroy(content.get());
  if (dynamicContent) qm::Destroy(dynamicContent.get());
  if (cloneMap) {
    qm::Destroy(cloneMap.get());
    cloneMap = nullptr;
  }
  isAttached = false;
}

qm::Routine LevelMap::DoEndLostLevel() {
  co_await qm::WaitForSeconds(1.0f);
  GameController* gc = GameController::Instance;
  if (!gc) co_return;
  if (gc->isInstantWin)
    gc->FinishLevel();
  else
    gc->GameOver();
  // Cleared once used, so that one skip cannot decide a later level too.
  gc->isInstantWin = false;
}

}  // namespace quill
