/*
 * Runs the main menu: it works out how far the player has come, shows it, and hands the chosen
 * level and mode to Controller::PlayChallenge. PostInit publishes the instance and starts
 * listening for language changes; SetUp then dresses the menu with background, music, mode buttons
 * and coins. The normal and challenge starts pass through HasHearts first, while the riddle packs
 * are gated by their unlock level. Active, SetUp and Deactive clear isStarted, the latch that
 * PlayNow sets and OnBack respects.
 */
#include "game/ui/Home.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Controller.h"
#include "game/fx/BackGroundManager.h"
#include "game/fx/SoundManager.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"
#include "game/progress/HeartPanel.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/QuitPanel.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/ShopPanel.h"

namespace quill {
QM_FIELDS(Home, levelText, modePanel, anim, ani, ps, heroAnim)
QM_METHODS(Home, PlayNow, PlayChallenge, PlayIQMode, ShowComingSoonIQ, OpenSelectLevel, OpenSetting, OpenLanguage,
           OpenShop, ClearALl)

namespace {
// Looked up on each call rather than kept, so that the progress line follows a language switch.
std::string Word() { return qm::Localization::Default().Get("/Common/LevelText"); }
}  // namespace

// Turns the unlocked normal level and the furthest round in it into one flat number counted from
// 1. GetLevel gives an index from 0, hence the + 1: an index of 9 is shown as 10. Both the level
// and the result are held to the total, so a player who has finished everything stays on the last
// number.
int Home::NextLevel() {
  Controller* c = Controller::Instance;
  if (!c) return 1;
  const int total = c->GetTotalLevel();
  const int u = std::min(PrefInfo::GetTotalUnlockedLevel(0), total);
  return std::min(c->GetLevel(u - 1, PrefInfo::GetMaxRound(u, 0)) + 1, total);
}

void Home::PostInit() {
  Instance = this;
  // An id of 0 means not yet listening, so a repeated PostInit does not register a second
  // listener.
  if (languageListener == 0)
    languageListener = qm::Localization::Default().AddListener([this] { OnLanguageChanged(); });
}

Home::~Home() {
  if (languageListener) qm::Localization::Default().RemoveListener(languageListener);
  // Cleared only while it still points here, so that destroying an old menu does not drop a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

void Home::SetUp() {
  ++setUpCount;
  if (BackGroundManager::Instance) BackGroundManager::Instance->Set(0);
  if (SoundManager* sound = SoundManager::Instance) {
    sound->PlayMusic(SFX::menutheme, 1.0f);
    sound->StopAmbience();
  }
  const int next = NextLevel();
  // The mode buttons appear once the displayed level reaches 10.
  if (modePanel) modePanel->SetActive(next > 9);
  WriteLevelText();
  isStarted = false;
  if (CoinManager::Instance) CoinManager::Instance->Show(0);
}

// The progress line counts rounds shown to the player, the same after a language switch as
// when the screen opened.
void Home::OnLanguageChanged() { WriteLevelText(); }

void Home::WriteLevelText() {
  if (!levelText) return;
  const int total = Controller::Instance ? Controller::Instance->GetTotalLevel() : 0;
  levelText->text = Word() + " " + std::to_string(NextLevel()) + " / " + std::to_string(total);
}

// More than a test: with no heart left, or no HeartManager at all, it also opens the heart panel.
// Call it only when the player really asks to play.
bool Home::HasHearts() const {
  if (HeartManager::Instance && HeartManager::Instance->GetHeart() > 0) return true;
  if (HeartPanel::Instance) HeartPanel::Instance->SetUp();
  return false;
}

void Home::PlayNow() {
  // The latch is tested before the hearts, so a second tap during a start cannot bring up the
  // heart panel.
  if (isStarted || !HasHearts()) return;
  isStarted = true;
  const int u = PrefInfo::GetTotalUnlockedLevel(0);
  // Puts the level's round at the furthest one reached before the level is opened, so the order of
  // these two calls matters.
  PrefInfo::SetRound(u, 0, PrefInfo::GetMaxRound(u, 0));
  if (Controller::Instance) Controller::Instance->PlayChallenge(u, 0);
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
}

void Home::PlayChallenge(int challenge) {
  if (!HasHearts()) return;
  if (Controller::Instance) Controller::Instance->PlayChallenge(PrefInfo::GetTotalUnlockedLevel(challenge), challenge);
  if (SoundManager::Instance) SoundManager::Instance->StopMusic();
}

void Home::PlayIQMode(int pack) {
  Controller* c = Controller::Instance;
  if (!c || pack < 0 || pack >= static_cast<int>(c->iqUnlockLevel.size())) return;
  // A value of 999 marks a pack that is still to come: the test switch does not open it, and its
  // message says "coming soon" instead of naming a level.
  const int unlockAt = c->iqUnlockLevel[static_cast<size_t>(pack)];
  // The test switch opens every pack that has levels, so that riddles can be played early.
  const bool isTestOpen = c->isTest && unlockAt != 999;
  // With unlockAt at 20, the unlocked normal level has to be at least 21.
  if (PrefInfo::GetTotalUnlockedLevel(0) - 1 >= unlockAt || isTestOpen) {
    c->iqPack = pack;
    const int progress = PrefInfo::GetTotalUnlockedLevel(5);
    const int first = 10 * pack + 1;
    // Each pack spans ten levels, so pack 2 covers 21 to 30. Progress of 25 resumes at 25, while
    // 12 or 31 lies outside the pack and starts it at 21.
    const int start = progress > 10 * pack && progress <= 10 * pack + 10 ? progress : first;
    // Mode 5 keeps one progress value for the packs together, so entering another pack replaces
    // the place held in the previous one.
    PrefInfo::SetTotalUnlockedLevel(start, 5);
    c->PlayChallenge(start, 5);
    if (SoundManager::Instance) SoundManager::Instance->StopMusic();
    return;
  }
  if (!MessagePanel::Instance) return;
  auto& loc = qm::Localization::Default();
  const std::string text =
      unlockAt == 999 ? loc.Get("/Message/ComingSoonText") : loc.Format("/Common/ThisModeWillBeUnlockAtText", unlockAt);
  MessagePanel::Instance->SetUp(text, "MESSAGE", false);
}

void Home::ShowComingSoonIQ() {
  if (MessagePanel::Instance)
    MessagePanel::Instance->SetUp(qm::Localization::Default().Get("/Common/AvailableNextUpdateText"), "MESSAGE", false);
}

void Home::OpenSelectLevel() {
  if (SelectLevelPanel::Instance) SelectLevelPanel::Instance->SetUp();
}

void Home::OpenSetting() {
  if (SettingPanel::Instance) SettingPanel::Instance->SetUp();
}

void Home::OpenShop() {
  if (ShopPanel::Instane) ShopPanel::Instane->SetUp();
}

void Home::OpenLanguage() {
  if (LanguagePanel::Instance) LanguagePanel::Instance->SetUp(false);
}

void Home::ShowPS() {
  if (ps && !PrefInfo::IsLowSettings()) ps->Play(true);
}

void Home::StopPS() {
  if (ps && !PrefInfo::IsLowSettings()) ps->Stop(true);
}

void Home::Hide() {
  if (CoinManager::Instance) CoinManager::Instance->Hide(0);
  if (!gameObject->activeInHierarchy()) return;
  // When the exit tween can play, the object is left active here so that the exit is seen;
  // otherwise it is switched off at once.
  if (ani && ani->isActiveAndEnabled())
    ani->Play("close");
  else
    gameObject->SetActive(false);
}

void Home::Active() {
  // Activated before the tween is tested, because isActiveAndEnabled is false for anything under
  // an inactive object.
  gameObject->SetActive(true);
  isStarted = false;
  if (anim && anim->isActiveAndEnabled()) anim->Play("pop");
  ResultPanel::DressHero(heroAnim.get());
}

void Home::Deactive() {
  gameObject->SetActive(false);
  isStarted = false;
}

void Home::OnBack() {
  if (!gameObject->activeInHierarchy() || isStarted || isQuitActive) return;
  if (QuitPanel::Instance) QuitPanel::Instance->SetUp();
}

void Home::ClearALl() { qm::KeyValueStore::Default().DeleteAll(); }

}  // namespace quill
