/*
 * Reads the level's goals once from the authored layout, then at each SetUp attaches a fresh copy
 * and picks the hero and the liquids out of it. Kills counted by Check lead to Finish, while Lose
 * ends the try the other way. Both share `isFinished`, so the first to come settles which ending
 * runs until SetUp clears it. DoWin still looks at the state after its wait before it reports a
 * win.
 */
#include "game/modes/PipeLevelMap.h"

#include "engine/core/GameObject.h"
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
QM_FIELDS_DERIVED(PipeLevelMap, LevelMap, tutObj)

namespace {
constexpr float AmbienceVolume = 0.5f;

qm::GameObject* DynamicOf(qm::GameObject* layout) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->childCount(); ++i)
    if (layout->GetChild(i)->name == "Dynamic") return layout->GetChild(i);
  return nullptr;
}
}  // namespace

void PipeLevelMap::Init() {
  if (isInit) return;
  isChest = isPrincess = isGoblin = isGold = isDoor = false;
  goblinCount = 0;
  isInit = true;
  if (!tempMap && gameObject->childCount() > 0) {
    tempMap = gameObject->GetChild(0);
    tempMap->SetActive(false);
  }
  qm::GameObject* pieces = DynamicOf(tempMap.get());
  if (!pieces) return;
  for (int i = 0; i < pieces->childCount(); ++i) {
    qm::GameObject* child = pieces->GetChild(i);
    // `activeSelf` is the piece's own flag, so pieces count even though the layout above them is
    // switched off.
    if (!child->activeSelf()) continue;
    for (const char* tag : {"Goblin", "Spider", "Niffle"})
      if (child->CompareTag(tag)) {
        isGoblin = true;
        ++goblinCount;
      }
    if (child->name.find("GoalSpawner") != std::string::npos || child->name.find("GoldSpawner") != std::string::npos)
      isGold = true;
    if (child->CompareTag("Chest")) {
      isGold = false;
      isChest = true;
    }
    if (child->CompareTag("Princess")) {
      isPrincess = true;
      isGold = false;
    }
    if (child->CompareTag("Lavawall")) isDoor = true;
  }
}

void PipeLevelMap::SetUp(int newLevel) {
  DestroyCopies();
  totalDestroyedCoin = 0;
  totalGoblinKilled = 0;
  isCoinDestroyed = false;
  if (GameUI* ui = GameUI::Instance) ui->InitScroll();
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  // Has to come before Attach, since the first call fills `tempMap`. On later tries it returns at
  // once and the goals found stay.
  Init();
  Attach(tempMap.get());
  isFinished = false;
  // Cleared first so a layout without a hero does not keep the one from the last try.
  hero = nullptr;
  zoomInCharacter = nullptr;
  dynamicContent = DynamicOf(content.get());
  if (qm::GameObject* pieces = Pieces()) {
    pieces->SetActive(true);
    haveWater = WaterLevelMap::NumberLiquids(pieces);
    if (Hero* h = pieces->GetComponentInChildren<Hero>()) {
      hero = h;
      zoomInCharacter = h;
    }
  }
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(haveWater);
  if (tutObj) tutObj->SetActive(true);
  if (SoundManager* sound = SoundManager::Instance) sound->PlayAmbience(ambienceClip, AmbienceVolume);
  LevelMap::SetUp(newLevel);
  if (GameUI* ui = GameUI::Instance) ui->UpdateProgressPanel();
}

void PipeLevelMap::OnDrag(qm::Component*) {
  if (tutObj) tutObj->SetActive(false);
}

void PipeLevelMap::OnConnectPipe() {
  if (tutObj) tutObj->SetActive(false);
}

// With `goblinCount` 3, the third call brings the total to 3 and finishes the level. Kills in a
// level with any other goal are not counted.
void PipeLevelMap::Check() {
  if (isFinished || !IsMonsterLevel()) return;
  if (++totalGoblinKilled >= goblinCount) Finish();
}

void PipeLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  if (tutObj) tutObj->SetActive(false);
  StartCoroutine(DoWin());
}

void PipeLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  if (HeartManager::Instance) HeartManager::Instance->UseHeart();
  StartCoroutine(DoEndLostLevel());
  if (auto* h = dynamic_cast<Hero*>(hero.get())) h->SadFace();
}

// `isInstantWin` set beforehand skips the delay and the checks below; set during the wait, it ends
// the loop early.
qm::Routine PipeLevelMap::DoWin() {
  GameController* gc = GameController::Instance;
  if (gc && gc->isInstantWin) {
    gc->isInstantWin = false;
    gc->FinishLevel();
    if (auto* h = dynamic_cast<Hero*>(hero.get())) h->Joy();
    co_return;
  }
  float left = WinDelay;
  while (left > 0 && !(GameController::Instance && GameController::Instance->isInstantWin)) {
    co_await qm::NextFrame();
    left -= qm::Time::deltaTime;
  }
  // Fetched again because the controller may have changed or gone while the routine was waiting.
  gc = GameController::Instance;
  if (!gc) co_return;
  const Character* h = hero.get();
  const Character* focus = zoomInCharacter.get();
  // A hero or focus character dead by now, or a destroyed coin, turns the win into a loss unless
  // the instant win is set.
  const bool isSpoilt = (h && h->isDead) || (focus && focus->isDead) || isCoinDestroyed;
  if (isSpoilt && !gc->isInstantWin)
    gc->GameOver();
  else
    gc->FinishLevel();
  // Cleared only after the choice above has read it, so it does not carry over to the next win.
  gc->isInstantWin = false;
  if (!isSpoilt && IsMonsterLevel()) StartCoroutine(DoCheer());
}

qm::Routine PipeLevelMap::DoCheer() {
  co_await qm::WaitForSeconds(CheerDelay);
  if (auto* h = dynamic_cast<Hero*>(hero.get())) h->Joy();
}

}  // namespace quill
