/*
 * Runs a gold round from set-up to its win or loss. SetUp clears an earlier try, classifies the
 * pieces through Init, finds chest and hero, emits the gold and decides whether the shaft scrolls.
 * Update then moves the camera by the opening pan, the scroll bar or the follow target, in that
 * order of priority. Finish and Lose share isFinished, so the first outcome stands and Update
 * leaves the camera alone afterwards. Coins and markers reach the round through Current.
 */
#include "game/modes/GoldMap.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/CameraShake.h"
#include "game/fx/SoundManager.h"
#include "game/modes/DragToStamp.h"
#include "game/modes/FollowMarker.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/GoldSpot.h"
#include "game/modes/RawGoldSpawner.h"
#include "game/modes/StampMark.h"
#include "game/modes/HandTut.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterLevelMap.h"
#include "game/modes/WeightChest.h"
#include "game/progress/HeartManager.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_FIELDS_DERIVED(GoldMap, LevelMap, tutObj, target)
QM_METHODS(GoldMap, HideLevel, Clean, OnClean, SetActive)

namespace {
// The pieces sit two levels down: the round's first child is the layout, whose first child holds
// them. Gives null when either level is missing, so callers must test it.
qm::GameObject* PiecesOf(qm::GameObject* round) {
  if (round->childCount() == 0) return nullptr;
  qm::GameObject* layout = round->GetChild(0);
  return layout->childCount() > 0 ? layout->GetChild(0) : nullptr;
}

NormalLevelMap* SelectedNormalMap() {
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  return lm ? dynamic_cast<NormalLevelMap*>(lm->selectedLevelMap.get()) : nullptr;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

// Null when no mission is selected or its current round is of another kind; callers test for that.
GoldMap* GoldMap::Current() {
  NormalLevelMap* normal = SelectedNormalMap();
  return normal ? dynamic_cast<GoldMap*>(normal->GetRound(normal->GetCurrentRound())) : nullptr;
}

void GoldMap::Init() {
  // SetUp calls this on every try; the guard keeps goblinCount from growing with each one.
  if (isInit) return;
  isPrincess = isMonster = isHero = isTreasure = false;
  isInit = true;
  dynamicObj = PiecesOf(gameObject);
  qm::GameObject* pieces = dynamicObj.get();
  if (!pieces) return;
  // NumberLiquids stands left of the || so that it runs even when haveWater is already true.
  haveWater = WaterLevelMap::NumberLiquids(pieces) || haveWater;
  for (int i = 0; i < pieces->childCount(); ++i) {
    qm::GameObject* child = pieces->GetChild(i);
    if (!child->activeSelf()) continue;
    if (child->CompareTag("Goblin") || child->CompareTag("Plant") || child->CompareTag("Spider") ||
        child->CompareTag("Niffle")) {
      isMonster = true;
      ++goblinCount;
    }
    // A substring match, so a numbered copy of a spawner counts too. Treasure or a princess stops
    // Check from winning the round by kills alone.
    if (Has(child->name, "GoalSpawner") || Has(child->name, "GoldSpawner")) isTreasure = true;
    if (child->CompareTag("Chest")) isTreasure = true;
    if (child->CompareTag("Princess")) isPrincess = true;
  }
}

void GoldMap::SetUp(int) {
  isCoinDestroyed = false;
  totalDestroyedCoin = 0;
  totalGoblinKilled = 0;
  // Must come before the chest lookup below, because Clean resets chest to null.
  Clean();
  Init();
  isFinished = false;
  if (CameraShake* shake = CameraShake::Instance) cam = shake->transform;
  dynamicContent = PiecesOf(gameObject);
  if (qm::GameObject* pieces = dynamicContent.get()) {
    chest = pieces->GetComponentInChildren<WeightChest>();
    if (Hero* h = pieces->GetComponentInChildren<Hero>()) {
      hero = h;
      zoomInCharacter = h;
    }
  }
  followTarget = nullptr;
  if (qm::GameObject* pieces = dynamicContent.get()) {
    for (StampMark* hole : pieces->GetComponentsInChildren<StampMark>()) hole->Dig();
    for (GoldSpot* spot : pieces->GetComponentsInChildren<GoldSpot>()) spot->Emit();
    for (RawGoldSpawner* spawner : pieces->GetComponentsInChildren<RawGoldSpawner>()) spawner->Emit();
    // Markers go after the gold spots so that their followTarget replaces the one set by the last
    // coin.
    for (FollowMarker* marker : pieces->GetComponentsInChildren<FollowMarker>()) marker->Follow();
  }
  if (HandTut* hand = HandTut::Instance) hand->Hide();
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(haveWater);
  Unsubscribe();
  scrollListener = GameUI::onScroll.Add([this](float v) { OnScrollChanged(v); });
  if (tutObj) tutObj->SetActive(true);
  autoScrollTimer = 0;
  isHigh = false;
  GameUI* ui = GameUI::Instance;
  const float height = target ? target->localPosition.y : 0;
  // With the limits 3.55 and 4, a target at 3 does not scroll, one at 3.8 scrolls without a pan,
  // and one at 5 gets the pan on the first set-up.
  if (!target || height < ScrollFrom) {
    if (ui) ui->SetScroll(false);
    scrollable = false;
  } else {
    scrollable = true;
    if (ui) ui->SetScroll(true);
    // The pan is shown once; a later try starts with the camera already at the target.
    if (didMoveCam && cam) {
      cam->localPosition = target->localPosition;
    } else {
      a = 0.99f;
      if (height > PanFrom) {
        isHigh = true;
        delayLeft = delay;
        if (cam) defaultPos = cam->localPosition;
      }
      didMoveCam = true;
    }
  }
  first = target ? target->position().y : 0;
  pos = cam ? cam->localPosition : qm::Vec3{};
}

void GoldMap::MoveCamera(float height) {
  if (!cam) return;
  // pos is the goal and the camera covers a tenth of the remaining way per call, never aiming
  // below 0. The other two axes of pos keep the values SetUp stored.
  pos.y = std::max(0.0f, height);
  cam->localPosition = qm::Vec3::Lerp(cam->localPosition, pos, 0.1f);
}

void GoldMap::Update() {
  if (isFinished || !scrollable || !cam || !target) return;
  if (isHigh) {
    if (delayLeft > 0) {
      delayLeft -= qm::Time::deltaTime;
      return;
    }
    MoveCamera(defaultPos.y);
    // defaultPos.y is a moving goal that climbs from the camera's starting height. It covers 1% of
    // the gap to the target at first, and as `a` falls to 0.95 this grows to 5%, so the pan starts
    // gently.
    defaultPos.y = qm::Mathf::Lerp(target->localPosition.y, defaultPos.y, a);
    a = std::max(a - 0.005f, 0.95f);
    if (defaultPos.y > target->localPosition.y - 0.1f) isHigh = false;
    return;
  }
  if (GameUI::IsHoldingScroll()) {
    // The bar runs from 0 at the top to 1 at the bottom: with first = 8, a value of 0.25 asks for
    // height 6. The follow branch inverts this, as 1 - 6 / 8 gives 0.25 again.
    MoveCamera(first * (1 - scrollValue));
    autoScrollTimer = HoldOff;
  } else if (autoScrollTimer <= 0) {
    if (followTarget) MoveCamera(followTarget->localPosition.y);
    if (GameUI* ui = GameUI::Instance; ui && ui->scrollBar && first > 0)
      ui->scrollBar->SetValueWithoutNotify(1 - pos.y / first);
  } else if (!(DragToStamp::Instance && DragToStamp::Instance->isDigging)) {
    autoScrollTimer -= qm::Time::deltaTime;
  }
}

void GoldMap::Check() {
  if (isFinished || isTreasure || isPrincess || !isMonster) return;
  // Each call counts one kill: with goblinCount 3, the third call finishes the round.
  if (++totalGoblinKilled < goblinCount) return;
  Finish();
}

void GoldMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  if (tutObj) tutObj->SetActive(false);
  if (GameUI* ui = GameUI::Instance) ui->SetScroll(false);
  StartCoroutine(DoCameraReturn());
  StartCoroutine(DoWin());
}

qm::Routine GoldMap::DoCameraReturn() {
  // The lerp only approaches zero, so the loop stops at 0.03 and the line after it sets the exact
  // position.
  while (cam && cam->localPosition.y > 0.03f) {
    cam->localPosition = qm::Vec3::Lerp(cam->localPosition, qm::Vec3{}, 0.2f);
    co_await qm::NextFrame();
  }
  if (cam) cam->localPosition = {};
}

qm::Routine GoldMap::DoWin() {
  NormalLevelMap* normal = SelectedNormalMap();
  if (normal && normal->GetCurrentRound() < normal->GetRound() - 1)
    if (SoundManager* sound = SoundManager::Instance)
      if (SoundPrefab* clips = sound->soundPrefab.get()) sound->PlaySFX(clips->GetSmallWinClip(), 1);
  onFinish.Invoke();
  float left = 3;
  // Waits three seconds of game time, or less once isInstantWin is set.
  while (left > 0 && !(GameController::Instance && GameController::Instance->isInstantWin)) {
    co_await qm::NextFrame();
    left -= qm::Time::deltaTime;
  }
  // Looked up again because the selected map may have changed during the wait.
  if (NormalLevelMap* n = SelectedNormalMap()) n->SetRound();
}

void GoldMap::Lose() {
  // Keeps a second loss from costing another heart, and a loss from following a win.
  if (isFinished) return;
  isFinished = true;
  if (HeartManager* hearts = HeartManager::Instance) hearts->UseHeart();
  StartCoroutine(DoEndLostLevel());
}

void GoldMap::OnDrag(qm::Component*) {
  if (tutObj) tutObj->SetActive(false);
}

void GoldMap::Unsubscribe() {
  // An id of 0 means not subscribed, which makes repeated calls harmless. The listener captures
  // `this`, so it has to be removed before the round is destroyed.
  if (scrollListener) GameUI::onScroll.Remove(scrollListener);
  scrollListener = 0;
}

void GoldMap::OnDestroy() { Unsubscribe(); }

void GoldMap::HideLevel() {
  if (content) qm::Destroy(content.get());
  gameObject->SetActive(false);
}

// The pools' coins and nuggets of an earlier try are no longer this round's gold.
void GoldMap::Clean() {
  // Cleared before the pools: Gold::OnDisable reports uncollected coins to the current round's
  // chest, and coins put away here are not losses.
  chest = nullptr;
  if (GoldSpawner* coins = GoldSpawner::Instance) coins->ClearAll();
  if (RockSpawner* rocks = RockSpawner::Instance) rocks->ClearAll();
  DestroyCopies();
  Unsubscribe();
  cleaning = true;
}

void GoldMap::SetActive() { StartCoroutine(DoFreeze()); }

qm::Routine GoldMap::DoFreeze() {
  qm::Time::timeScale = 0;
  // The wait runs on real time, since a scaled one would not advance while timeScale is 0.
  co_await qm::WaitForSecondsRealtime(0.4f);
  qm::Time::timeScale = 1;
}

}  // namespace quill
