#include "game/flow/NormalLevelMap.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/actors/Hero.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/MasterControl.h"
#include "game/fx/BackGroundManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/ChoiceLevelMap.h"
#include "game/modes/GoldMap.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterLevelMap.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/Fader.h"
#include "game/ui/GameUI.h"

namespace quill {
QM_FIELDS_DERIVED(NormalLevelMap, LevelMap, ambienceVol)

namespace {
int CurrentMode() { return GameController::Instance ? GameController::Instance->currentMode : 0; }
int CurrentLevel() { return GameController::Instance ? GameController::Instance->currentLevel : 0; }
std::string TypeName(const LevelMap* m) {
  if (!m) return "none";
  const qm::TypeInfo* t = qm::TypeRegistry::Get().Find(typeid(*m));
  return t ? t->name : "LevelMap";
}
// A normal-mode round's flat level index; a challenge mode's round-based level is its own
// level number (0-based, as the HUD and the analytics add one).
int RoundLevel(int round) {
  if (CurrentMode() != 0) return CurrentLevel() - 1;
  return Controller::Instance ? Controller::Instance->GetLevel(CurrentLevel() - 1, round) : -1;
}
}  // namespace

void NormalLevelMap::OnDrag(qm::Component* pin) {
  if (currentMap) currentMap->OnDrag(pin);
}

void NormalLevelMap::Init() {
  if (isInit) return;
  isInit = true;
  if (!tempMap && gameObject->childCount() > 0) {
    tempMap = gameObject->GetChild(0);
    tempMap->SetActive(false);
  }
  if (!tempMap) return;
  for (int i = 0; i < tempMap->childCount(); ++i) tempMap->GetChild(i)->SetActive(false);
}

// The round a monster's death wins is decided: nothing else that happens in it counts.
void NormalLevelMap::Check() {
  if (IsRoundDecided() || !currentMap) return;
  currentMap->Check();
  isFinished = currentMap->isFinished;
}

// A mission already lost (or won) takes no round win: it would record the round and start the
// next one behind the result screen. A round won takes no loss while its win plays out.
void NormalLevelMap::SetMissionWin() {
  if (IsRoundDecided() || !currentMap) return;
  currentMap->Finish();
  isFinished = currentMap->isFinished;
}

bool NormalLevelMap::IsRoundDecided() const { return isFinished || (currentMap && currentMap->isFinished); }

void NormalLevelMap::ResetCoinCount() {
  totalDestroyedCoin = 0;
  isCoinDestroyed = false;
}

void NormalLevelMap::ClearSpawned() {
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
}

void NormalLevelMap::SetUp(int newLevel) {
  level = newLevel;
  DestroyCopies();
  cleaning = true;

  ResetCoinCount();
  ClearSpawned();

  Init();
  Attach(tempMap.get());
  isFinished = false;
  if (!content) return;

  // A round-based level of a challenge mode (the IQ mode's riddles) keeps its position under its
  // own mode, not under the normal-mode mission of the same number.
  currentRound = PrefInfo::GetRound(level, CurrentMode());
  const int rounds = content->childCount();
  if (rounds == 0) {
    qm::Log::Error("NormalLevelMap " + gameObject->name + " has no rounds");
    return;
  }
  // A saved position past this mission's rounds (a mission shortened by an update) would leave
  // no round to play: resume at the last one instead.
  if (currentRound < 0 || currentRound >= rounds) {
    qm::Log::Warn("NormalLevelMap: saved round " + std::to_string(currentRound) + " of mission " +
                  std::to_string(level) + " is outside its " + std::to_string(rounds) + " rounds");
    currentRound = currentRound < 0 ? 0 : rounds - 1;
  }
  if (maps.size() != static_cast<size_t>(rounds)) maps.resize(static_cast<size_t>(rounds));
  for (int i = 0; i < rounds; ++i) {
    LevelMap* m = content->GetChild(i)->GetComponent<LevelMap>();
    maps[static_cast<size_t>(i)] = m;
    if (i == currentRound) currentMap = m;
    if (m) m->level = RoundLevel(i);
  }
  qm::Log::Info("SET UP CURRENT MAP " + TypeName(currentMap.get()));
  Active();
  if (!currentMap) return;
  currentMap->Active();
  currentMap->SetUp(level);
  PresentCurrentRound(true);
}

void NormalLevelMap::PresentCurrentRound(bool isUpdateProgress) {
  if (GameUI* ui = GameUI::Instance) {
    ui->SetLevel(currentMap->level);
    if (isUpdateProgress) ui->UpdateProgressPanel();
    ui->SetSkipButton(GetRoundType(currentRound) != 2);
  }
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlayAmbience(currentMap->ambienceClip.empty() ? ambienceClip : currentMap->ambienceClip, ambienceVol);
  if (BackGroundManager* bg = BackGroundManager::Instance) bg->Set(currentMap->bgSprite ? currentMap->bgSprite : bgSprite);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance) analytics->LogLevel(currentMap->level + 1, 0);
}

void NormalLevelMap::MarkRoundWon() {
  if (!PrefInfo::IsRoundFinished(level, CurrentMode(), currentRound))
    PrefInfo::SetRoundFinished(level, CurrentMode(), currentRound, true);
}

void NormalLevelMap::SetRound() {
  MarkRoundWon();
  if (currentRound < GetRound() - 1)
    StartCoroutine(DoNextRound());
  else if (GameController::Instance)
    GameController::Instance->FinishLevel();
}

qm::Routine NormalLevelMap::DoNextRound() {
  currentRound += 1;
  PrefInfo::SetRound(level, CurrentMode(), currentRound);
  if (Fader* fader = Fader::Instance) {
    fader->Fade();
    while (Fader::Instance && !Fader::Instance->isFull) co_await qm::NextFrame();
  }
  if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();
  if (currentMap) currentMap->Deactive();
  ClearSpawned();
  currentMap = GetRound(currentRound);
  if (GameController::Instance) GameController::Instance->isInstantWin = false;
  if (!currentMap) co_return;
  // The new round starts undecided, with none of its coins lost yet.
  isFinished = false;
  ResetCoinCount();
  currentMap->Active();
  currentMap->SetUp(level);
  PresentCurrentRound(false);
  if (GameUI::Instance) GameUI::Instance->UpdateProgressPanel();
}

// The skipped round is decided as a won one: until the next round is set up (or the next
// mission starts) nothing left in it may still lose it.
void NormalLevelMap::QuickSkip() {
  isFinished = true;
  MarkRoundWon();
  if (currentRound >= GetRound() - 1) {
    if (GameController::Instance) GameController::Instance->QuickSkip2();
    return;
  }
  if (GameUI::Instance) GameUI::Instance->Active();
  StartCoroutine(DoNextRound());
}

void NormalLevelMap::Finish() {
  if (isFinished) return;
  isFinished = true;
  StartCoroutine(DoMissionWin());
}

qm::Routine NormalLevelMap::DoMissionWin() {
  float waited = 0;
  while (waited < 1.0f && !(GameController::Instance && GameController::Instance->isInstantWin)) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
  }
  if (GameController* gc = GameController::Instance) {
    gc->FinishLevel();
    gc->isInstantWin = false;
  }
  if (auto* h = dynamic_cast<Hero*>(hero.get())) h->Joy();
}

void NormalLevelMap::Lose() {
  if (IsRoundDecided()) return;
  isFinished = true;
  if (HeartManager::Instance) HeartManager::Instance->UseHeart();
  StartCoroutine(DoLoseRound());
}

// A skip bought while the round is being lost passes that round only: it is recorded as won
// and the mission goes on to its next round, or is won on its last.
qm::Routine NormalLevelMap::DoLoseRound() {
  co_await qm::WaitForSeconds(1.0f);
  GameController* gc = GameController::Instance;
  if (!gc) co_return;
  if (!gc->isInstantWin) {
    gc->GameOver();
    co_return;
  }
  gc->isInstantWin = false;
  SetRound();
}

LevelMap* NormalLevelMap::GetRound(int index) const {
  if (index < 0 || index >= GetRound()) return nullptr;
  return maps[static_cast<size_t>(index)].get();
}

int NormalLevelMap::GetRoundType(int round) const {
  LevelMap* m = GetRound(round);
  if (dynamic_cast<GoldMap*>(m)) return 1;
  if (dynamic_cast<ChoiceLevelMap*>(m)) return 2;
  return 0;
}

}  // namespace quill
