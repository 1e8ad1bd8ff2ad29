/*
 * Plays one round of a level from set-up to verdict. Init reads the layout once, numbering the
 * liquids, counting what must be beaten and noting the kind of goal; SetUp resets the state of a
 * try and gathers the checkpoints. Check, Finish and Lose settle the round, with `isFinished`
 * admitting the first outcome, and a win ends in SetRound on the selected NormalLevelMap. The
 * checkpoint list also feeds the hint hand and, in manual rounds, a watcher that sends the hero on
 * his way.
 */
#include "game/modes/WaterLevelMap.h"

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
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/HandTut.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/TouchBombHandler.h"
#include "game/progress/HeartManager.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_FIELDS_DERIVED(WaterLevelMap, LevelMap, isCheckWinManual, tutObj, roundDoneSFX)
QM_METHODS(WaterLevelMap, ShowHint, HideLevel, Clean, OnClean, SetActive)

namespace {
bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The round's pieces live two levels down: the round's layout, then its moving pieces.
qm::GameObject* PiecesOf(qm::GameObject* round) {
  // Both levels are tested, since either may be empty; null means the round has no pieces.
  if (round->childCount() == 0) return nullptr;
  qm::GameObject* layout = round->GetChild(0);
  return layout->childCount() > 0 ? layout->GetChild(0) : nullptr;
}

NormalLevelMap* SelectedNormalMap() {
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  return lm ? dynamic_cast<NormalLevelMap*>(lm->selectedLevelMap.get()) : nullptr;
}
}  // namespace

bool WaterLevelMap::NumberLiquids(qm::GameObject* pieces) {
  // Water and lava are numbered separately from 0: bodies named Water, Magma, Water get 0, 0 and
  // 1.
  int water = 0, lava = 0;
  // Passing true also finds bodies under inactive parents; the test below drops just those that
  // are themselves switched off.
  for (LiquidSpawner* body : pieces->GetComponentsInChildren<LiquidSpawner>(true)) {
    if (!body->gameObject->activeSelf()) continue;
    // Checked first, so a name holding both words counts as lava.
    if (Has(body->gameObject->name, "Magma"))
      body->SetId(lava++);
    else if (Has(body->gameObject->name, "Water"))
      body->SetId(water++);
  }
  return water + lava > 0;
}

void WaterLevelMap::Init() {
  // No method here resets goblinCount, so a second pass would double the kills needed.
  if (isInit) return;
  isPrincess = isMonster = isHero = isTreasure = false;
  isInit = true;
  dynamicObj = PiecesOf(gameObject);
  qm::GameObject* pieces = dynamicObj.get();
  if (!pieces) return;
  // NumberLiquids stands first because `||` would skip it, and the numbering with it, if
  // `haveWater` were already true.
  haveWater = NumberLiquids(pieces) || haveWater;
  for (int i = 0; i < pieces->childCount(); ++i) {
    qm::GameObject* child = pieces->GetChild(i);
    // Pieces that are off are not part of the goal; counting one would ask for a kill too many.
    if (!child->activeSelf()) continue;
    if (child->CompareTag("Goblin") || child->CompareTag("Plant")) {
      isMonster = true;
      ++goblinCount;
    }
    if (child->CompareTag("Spider")) {
      isMonster = true;
      ++goblinCount;
    }
    if (child->CompareTag("Niffle")) {
      isMonster = true;
      ++goblinCount;
    }
    // A ticking bomb left to run out is beaten like a monster.
    if (child->GetComponent<TouchBombHandler>()) {
      isMonster = true;
      ++goblinCount;
    }
    // Treasure or a princess means that kills do not win the round: Check returns at once when
    // either flag is set.
    if (Has(child->name, "GoalSpawner") || Has(child->name, "GoldSpawner")) isTreasure = true;
    if (child->CompareTag("Chest")) isTreasure = true;
    if (child->CompareTag("Princess")) isPrincess = true;
  }
}

void WaterLevelMap::SetUp(int) {
  Clean();
  totalDestroyedCoin = 0;
  totalGoblinKilled = 0;
  isCoinDestroyed = false;
  if (GameUI* ui = GameUI::Instance) ui->InitScroll();
  Init();
  // Must be cleared before the watcher starts, as DoWatchCheckPoints quits when it finds the round
  // finished.
  isFinished = false;
  dynamicContent = PiecesOf(gameObject);
  checkPoints.clear();
  if (qm::GameObject* pieces = dynamicContent.get()) {
    // The order found here is the order in which FirstUnpassed walks the checkpoints, and so the
    // order of the hints.
    for (qm::Component* c : pieces->GetComponentsInChildren<qm::Component>())
      if (AsCheckPoint(c)) checkPoints.emplace_back(c);
    if (Hero* h = pieces->GetComponentInChildren<Hero>()) {
      hero = h;
      zoomInCharacter = h;
    }
  }
  if (HandTut* hand = HandTut::Instance) hand->Hide();
  if (isCheckWinManual) StartCoroutine(DoWatchCheckPoints());
  if (tutObj) tutObj->SetActive(true);
  if (CameraShake* shake = CameraShake::Instance) shake->SetActiveSecondCamera(haveWater);
}

void WaterLevelMap::Check() {
  if (isFinished || isTreasure || isPrincess || !isMonster) return;
  ++totalGoblinKilled;
  // With two monsters and a bomb the third call wins.
  if (totalGoblinKilled < goblinCount) return;
  Finish();
  if (auto* h = dynamic_cast<Hero*>(hero.get())) h->Joy();
}

void WaterLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  if (tutObj) tutObj->SetActive(false);
  StartCoroutine(DoWin());
}

qm::Routine WaterLevelMap::DoWin() {
  // With a GetRound() of 3, the small win sound plays for current rounds 0 and 1 but not for 2.
  NormalLevelMap* normal = SelectedNormalMap();
  // The last round's win is the mission's: the level-win flow plays its own sound.
  if (normal && normal->GetCurrentRound() < normal->GetRound() - 1)
    if (SoundManager* sound = SoundManager::Instance)
      if (SoundPrefab* clips = sound->soundPrefab.get()) sound->PlaySFX(clips->GetSmallWinClip(), 1);
  onFinish.Invoke();
  PlayRoundDone();
  float left = 3;
  // About three seconds pass before the next step, unless the instant-win flag ends the wait.
  while (left > 0 && !(GameController::Instance && GameController::Instance->isInstantWin)) {
    co_await qm::NextFrame();
    left -= qm::Time::deltaTime;
  }
  // Looked up afresh, because the selected map may have changed during the wait.
  if (NormalLevelMap* n = SelectedNormalMap()) n->SetRound();
}

// The round is won the moment its goal is reached, and the player is told so at once: stars
// burst over the hero with a bright tick, and the coins still lying about sparkle away one after
// another instead of waiting, untouched, for the fade.
void WaterLevelMap::PlayRoundDone() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(roundDoneSFX, 0.8f);
  if (EffectManager* fx = EffectManager::Instance; fx && hero)
    if (EffectAbstract* stars = fx->Get(RoundDoneEffect)) stars->Active(hero->transform->position() + StarsAbove);
  // The coins are held by reference because they are cleared over time and some may be gone before
  // their turn.
  std::vector<qm::ObjectRef<qm::GameObject>> coins;
  if (qm::GameObject* pieces = dynamicContent.get())
    for (qm::Transform* t : pieces->GetComponentsInChildren<qm::Transform>())
      if (t->gameObject->CompareTag("Coin")) coins.emplace_back(t->gameObject);
  // The coroutine takes over the list, which would otherwise end with this call.
  if (!coins.empty()) StartCoroutine(DoClearCoins(std::move(coins)));
}

qm::Routine WaterLevelMap::DoClearCoins(std::vector<qm::ObjectRef<qm::GameObject>> coins) {
  int n = 0;
  for (auto& coin : coins) {
    co_await qm::WaitForSeconds(CoinGap);
    // Tested after the pause, since the coin may have vanished during it; a skipped coin still
    // costs its gap.
    if (!coin || !coin->activeInHierarchy()) continue;
    // The position is read first so that the sparkle appears where the coin lay.
    const qm::Vec3 at = coin->transform->position();
    coin->SetActive(false);
    if (EffectManager* fx = EffectManager::Instance)
      if (EffectAbstract* flash = fx->Get(CoinSparkleEffect)) flash->Active(at);
    // `n` counts cleared coins, not skipped ones: the sound comes with the 1st, 5th and 9th, so a
    // large heap does not blare.
    if (n++ % 4 == 0)
      if (SoundManager* sound = SoundManager::Instance)
        if (SoundPrefab* clips = sound->soundPrefab.get()) sound->PlaySFX(clips->GetCoinClip(), 0.3f);
  }
}

void WaterLevelMap::Lose() {
  if (isFinished) return;
  isFinished = true;
  // Reached once per try, so repeated calls of Lose cost a single heart.
  if (HeartManager* hearts = HeartManager::Instance) hearts->UseHeart();
  StartCoroutine(DoEndLostLevel());
}

void WaterLevelMap::OnDrag(qm::Component*) {
  if (tutObj) tutObj->SetActive(false);
}

qm::Component* WaterLevelMap::FirstUnpassed() const {
  for (auto& ref : checkPoints) {
    qm::Component* c = ref.get();
    // A checkpoint that has been destroyed counts as done.
    if (!c) continue;
    // A dot in the name ends the walk: neither this checkpoint nor those after it are hinted at or
    // waited for.
    if (Has(c->gameObject->name, ".")) break;
    if (!AsCheckPoint(c)->IsPassed()) return c;
  }
  return nullptr;
}

void WaterLevelMap::ShowHint() {
  // A hint still running would go on pulling the hand to its old target.
  if (hintRoutine) StopCoroutine(hintRoutine);
  hintRoutine = {};
  qm::Component* target = FirstUnpassed();
  // Nothing is left to show, so the hand goes away and the chain of hints ends.
  if (!target) {
    if (HandTut* hand = HandTut::Instance) hand->Hide();
    return;
  }
  hintRoutine = StartCoroutine(DoHint(target));
}

// The hand follows the piece (a pin slides, a door swings) until the player has done it.
qm::Routine WaterLevelMap::DoHint(qm::ObjectRef<qm::Component> target) {
  // A target destroyed midway also ends the loop, and the next checkpoint takes its place.
  while (target && !AsCheckPoint(target.get())->IsPassed()) {
    if (HandTut* hand = HandTut::Instance) hand->SetUp(AsCheckPoint(target.get())->GetPos());
    co_await qm::NextFrame();
  }
  // Cleared before ShowHint, which would otherwise stop the very routine that is calling it.
  hintRoutine = {};
  ShowHint();
}

qm::Routine WaterLevelMap::DoWatchCheckPoints() {
  // Polls twice a second until the round ends or no checkpoint is left to pass; in the latter case
  // the hero is sent off once.
  while (true) {
    co_await qm::WaitForSeconds(0.5f);
    if (isFinished) co_return;
    if (FirstUnpassed()) continue;
    if (auto* h = dynamic_cast<Hero*>(hero.get())) h->FollowPoint();
    co_return;
  }
}

void WaterLevelMap::GenRock(qm::GameObject* obj, qm::GameObject* other) {
  if (RockSpawner* rocks = RockSpawner::Instance) rocks->GenRock(obj, other);
}

void WaterLevelMap::HideLevel() {
  // The live copy is destroyed, while the map object is merely switched off.
  if (content) qm::Destroy(content.get());
  gameObject->SetActive(false);
}

void WaterLevelMap::Clean() {
  DestroyCopies();
  cleaning = true;
}

void WaterLevelMap::SetActive() { StartCoroutine(DoFreeze()); }

qm::Routine WaterLevelMap::DoFreeze() {
  qm::Time::timeScale = 0;
  // Game time stands still at scale 0, so an ordinary WaitForSeconds would never finish; this one
  // counts real time.
  co_await qm::WaitForSecondsRealtime(0.4f);
  qm::Time::timeScale = 1;
}

}  // namespace quill
