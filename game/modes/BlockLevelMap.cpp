/*
 * Runs a level played on a copy of a template layout. Init scans the template for its goals, and
 * SetUp clears the last round, attaches the layout and finds its characters. Kills reach Check,
 * which finishes a goblin-only level; Finish and Lose share isFinished, so the first of them to
 * run settles the round, and the verdict reaches the game controller after a delay.
 */
#include "game/modes/BlockLevelMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/fx/CameraShake.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/HandTut.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterLevelMap.h"

namespace quill {
QM_FIELDS_DERIVED(BlockLevelMap, LevelMap, tutObj)

namespace {
constexpr float AmbienceVolume = 0.5f;
}

qm::GameObject* BlockLevelMap::Pieces() const {
  qm::GameObject* live = content.get();
  return live && live->childCount() > 0 ? live->GetChild(0) : nullptr;
}

void BlockLevelMap::Init() {
  // The scan runs once per map; later rounds reuse its flags and goblin count.
  if (isInit) return;
  isGoblin = isGold = isPrincess = isChest = false;
  goblinCount = 0;
  isInit = true;
  if (!tempMap && gameObject->childCount() > 0) {
    tempMap = gameObject->GetChild(0);
    // The template stays switched off, so its own pieces do not play beside the copy.
    tempMap->SetActive(false);
  }
  if (!tempMap || tempMap->childCount() == 0) return;
  qm::GameObject* pieces = tempMap->GetChild(0);
  for (int i = 0; i < pieces->childCount(); ++i) {
    qm::GameObject* child = pieces->GetChild(i);
    // Pieces switched off in the template do not count towards the goals.
    if (!child->activeSelf()) continue;
    if (child->CompareTag("Goblin") || child->CompareTag("Spider")) {
      isGoblin = true;
      ++goblinCount;
    }
    if (child->name.find("GoalSpawner") != std::string::npos) isGold = true;
    if (child->CompareTag("Chest")) {
      // A chest or princess replaces gold as the goal.
      isGold = false;
      isChest = true;
    }
    if (child->CompareTag("Princess")) {
      isGold = false;
      isPrincess = true;
    }
  }
}

void BlockLevelMap::Clean() {
  DestroyCopies();
  cleaning = true;
}

void BlockLevelMap::HideLevel() {
  if (content) qm::Destroy(content.get());
  gameObject->SetActive(false);
}

void BlockLevelMap::SetUp(int newLevel) {
  Clean();
  totalDestroyedCoin = 0;
  isCoinDestroyed = false;
  totalGoblinKilled = 0;
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  Init();
  Attach(tempMap.get());
  isFinished = false;
  if (HandTut::Instance) HandTut::Instance->Hide();
  // Cleared first, so a layout without a hero cannot leave the last round's hero for DoWin to
  // judge.
  hero = nullptr;
  zoomInCharacter = nullptr;
  bool haveWater = false;
  if (qm::GameObject* pieces = Pieces()) {
    haveWater = WaterLevelMap::NumberLiquids(pieces);
    if (Hero* h = pieces->GetComponentInChildren<Hero>()) hero = h;
    zoomInCharacter = pieces->GetComponentInChildren<Character>();
  }
  if (tutObj) tutObj->SetActive(true);
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(haveWater);
  if (SoundManager* sound = SoundManager::Instance) sound->PlayAmbience(ambienceClip, AmbienceVolume);
  LevelMap::SetUp(newLevel);
}

void BlockLevelMap::Check() {
  // Kills win only when goblins are the sole goal. With three goblins the first two calls return
  // below and the third finishes the level.
  if (isFinished || isGold || isPrincess || isChest || !isGoblin) return;
  if (++totalGoblinKilled < goblinCount) return;
  Finish();
}

void BlockLevelMap::Finish() {
  if (isFinished) return;
  // Set before the delay starts, so a later Check, Finish or Lose cannot start a second verdict.
  isFinished = true;
  if (tutObj) tutObj->SetActive(false);
  GameController* gc = GameController::Instance;
  if (gc && gc->isInstantWin) {
    gc->FinishLevel();
    // The instant win is used up here and skips both the delay and the death test.
    gc->isInstantWin = false;
    return;
  }
  StartCoroutine(DoWin());
}

qm::Routine BlockLevelMap::DoWin() {
  float left = VerdictDelay;
  while (left > 0) {
    co_await qm::NextFrame();
    left -= qm::Time::deltaTime;
  }
  GameController* gc = GameController::Instance;
  if (!gc) co_return;
  const Character* h = hero.get();
  const Character* z = zoomInCharacter.get();
  // Judged after the wait, so a hero who dies during the delay still turns the win into a loss.
  // The other character counts only when tagged as hero or princess; a dead goblin there does not
  // lose the level.
  const bool isLost = (h && h->isDead) || (z && z->isDead && (z->CompareTag("Hero") || z->CompareTag("Princess")));
  if (isLost)
    gc->GameOver();
  else
    gc->FinishLevel();
}

void BlockLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  // A block level is lost without spending a life.
  StartCoroutine(DoLose());
}

qm::Routine BlockLevelMap::DoLose() {
  co_await qm::WaitForSeconds(VerdictDelay);
  if (GameController::Instance) GameController::Instance->GameOver();
}

void BlockLevelMap::OnDrag(qm::Component*) {
  // The first drag puts the tutorial away; SetUp brings it back.
  if (tutObj) tutObj->SetActive(false);
}

}  // namespace quill
