/*
 * Runs a sword level from set-up to verdict. SetUp empties the pools, puts a new copy of the
 * layout in play and counts its monsters, and Check measures the kills against that count. Finish
 * and Lose share `isFinished`, so the first outcome shuts out the other. A win is confirmed only
 * after DoWin's wait, when the hero's state is read once more.
 */
#include "game/modes/SwordLevelMap.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/fx/CameraShake.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterLevelMap.h"
#include "game/progress/HeartManager.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_FIELDS_DERIVED(SwordLevelMap, LevelMap, winDelay)

qm::GameObject* SwordLevelMap::Pieces() const {
  // Null until a copy is attached, or when the copy has no children.
  qm::GameObject* live = content.get();
  return live && live->childCount() > 0 ? live->GetChild(0) : nullptr;
}

void SwordLevelMap::SetUp(int newLevel) {
  DestroyCopies();
  // Arrows and rocks of an earlier try must not lie about in this one.
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  totalDestroyedCoin = 0;
  isCoinDestroyed = false;
  totalGoblinKilled = 0;
  goblinCount = 0;
  isMonster = false;
  // The counters are cleared before this point because the scan below adds to goblinCount; a retry
  // would otherwise demand the kills of both tries.
  Init();
  Attach(tempMap.get());
  isFinished = false;
  hero = nullptr;
  zoomInCharacter = nullptr;
  if (GameUI* ui = GameUI::Instance) ui->InitScroll();
  // The scan has to follow Attach, since Pieces looks inside the new copy.
  if (qm::GameObject* pieces = Pieces()) {
    haveWater = WaterLevelMap::NumberLiquids(pieces);
    for (int i = 0; i < pieces->childCount(); ++i) {
      qm::GameObject* child = pieces->GetChild(i);
      // A switched-off monster must not raise the number of kills needed.
      if (!child->activeSelf()) continue;
      for (const char* tag : {"Goblin", "Plant", "Spider", "Niffle"})
        if (child->CompareTag(tag)) {
          isMonster = true;
          ++goblinCount;
        }
    }
    // The hero may sit at any depth, whereas monsters are counted among the direct children.
    if (Hero* h = pieces->GetComponentInChildren<Hero>()) {
      hero = h;
      zoomInCharacter = h;
    }
  }
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(haveWater);
  if (SoundManager* sound = SoundManager::Instance) sound->PlayAmbience(ambienceClip, AmbienceVolume);
  LevelMap::SetUp(newLevel);
}

void SwordLevelMap::Check() {
  if (isFinished || !isMonster) return;
  // With three monsters the first two calls return here and the third wins.
  if (++totalGoblinKilled < goblinCount) return;
  Finish();
  if (auto* h = dynamic_cast<Hero*>(hero.get())) h->Joy();
}

void SwordLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoWin());
}

void SwordLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  // Behind the `isFinished` test, so a lost try costs one heart however often Lose is called.
  if (HeartManager::Instance) HeartManager::Instance->UseHeart();
  StartCoroutine(DoEndLostLevel());
}

qm::Routine SwordLevelMap::DoWin() {
  float left = winDelay;
  // Runs for `winDelay` seconds unless the controller's instant-win flag cuts it short.
  while (left > 0 && !(GameController::Instance && GameController::Instance->isInstantWin)) {
    co_await qm::NextFrame();
    left -= qm::Time::deltaTime;
  }
  GameController* gc = GameController::Instance;
  if (!gc) co_return;
  // A hero who died while the win played out (a trap, a late drop of lava) has lost.
  const Character* h = hero.get();
  // An instant win stands even if the hero is dead.
  if (h && h->isDead && !gc->isInstantWin)
    gc->GameOver();
  else
    gc->FinishLevel();
  // Left set, the flag would also cut short the wait of the next win.
  gc->isInstantWin = false;
}

}  // namespace quill
