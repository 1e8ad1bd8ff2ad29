/*
 * Keeps the player's settings and their on-screen markers in step, and doubles as the pause screen
 * of a level. PostInit loads the stored values and subscribes to language changes, so the panel
 * follows them before it is first shown. Each switch stores its new value and then calls
 * ShowMarkers. SetUp and Deactive are a pair: the first blocks pin drawing and the game's back
 * handling, the second releases them.
 */
#include "game/ui/SettingPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameController.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/GameUI.h"
#include "game/ui/Home.h"
#include "game/ui/LanguagePanel.h"

namespace quill {
QM_FIELDS_DERIVED(SettingPanel, Panel, muteObj, unmuteObj, muteMusicObj, unmuteMusicObj, vibrationObj, unVibrationObj,
                  lowObj, highObj, version, langText, homeObj, flagImg, flagSprites, keys, appVersion)
QM_METHODS(SettingPanel, Sound, Music, Vibration, LowSettings, ToHome, OpenLanguage)

namespace {
qm::KeyValueStore& Store() { return qm::KeyValueStore::Default(); }
// Exactly one of the two objects is visible, so a switch needs a single flag.
void Pair(const qm::ObjectRef<qm::GameObject>& on, const qm::ObjectRef<qm::GameObject>& off, bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}
void Click() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickSFX();
}
}  // namespace

std::string SettingPanel::Language() { return Store().GetString("Language", "en"); }

void SettingPanel::PostInit() {
  Instance = this;
  isSFXEnabled = Store().GetInt("SoundOn", 1) == 1;
  isLowSettings = PrefInfo::IsLowSettings();
  ShowMarkers();
  flagDict.clear();
  // Stops at the shorter list, so a code without a sprite gets no entry. The map must be filled
  // before OnLanguageChanged looks for a flag in it.
  for (size_t i = 0; i < keys.size() && i < flagSprites.size(); ++i) flagDict[keys[i]] = flagSprites[i].get();
  OnLanguageChanged();
  // Zero means not subscribed yet; the check keeps a second PostInit from adding another listener.
  if (languageListener == 0)
    languageListener = qm::Localization::Default().AddListener([this] { OnLanguageChanged(); });
}

SettingPanel::~SettingPanel() {
  // The listener holds this panel's pointer, so it has to go before the panel does.
  if (languageListener) qm::Localization::Default().RemoveListener(languageListener);
  if (Instance == this) Instance = nullptr;
}

// Music and vibration have no field here and are read from the store, so their switches must write
// before calling this.
void SettingPanel::ShowMarkers() {
  Pair(unmuteObj, muteObj, isSFXEnabled);
  Pair(unmuteMusicObj, muteMusicObj, Store().GetInt("MusicOn", 1) == 1);
  Pair(vibrationObj, unVibrationObj, Store().GetInt("Vibration", 1) == 1);
  Pair(lowObj, highObj, isLowSettings);
}

void SettingPanel::OnLanguageChanged() {
  auto& loc = qm::Localization::Default();
  if (version) {
    version->font = loc.CurrentFont();
    version->text = loc.Get("/Settings/VersionText") + " " + appVersion;
  }
  std::string code = Language();
  if (langText) {
    std::string upper = code;
    // Takes unsigned char because toupper is undefined for negative values, which a plain char can
    // have.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    langText->text = upper;
  }
  // A language without a flag keeps the one shown before.
  if (flagImg)
    if (auto it = flagDict.find(code); it != flagDict.end()) flagImg->SetSprite(it->second);
}

void SettingPanel::Sound() {
  isSFXEnabled = !isSFXEnabled;
  // The manager takes the new state if it exists; otherwise the value goes straight to the store.
  if (SoundManager::Instance)
    SoundManager::Instance->SetSFXEnabled(isSFXEnabled);
  else
    Store().SetInt("SoundOn", isSFXEnabled ? 1 : 0);
  // The click follows the switch, so turning effects on can be heard and turning them off makes no
  // click.
  if (isSFXEnabled) Click();
  ShowMarkers();
}

// "MusicOn" reads 1 during both calls: it is cleared after the pause and set before the music
// continues.
void SettingPanel::Music() {
  const bool wasOn = Store().GetInt("MusicOn", 1) == 1;
  if (wasOn) {
    if (SoundManager::Instance) SoundManager::Instance->PauseMusic();
    Store().SetInt("MusicOn", 0);
  } else {
    Store().SetInt("MusicOn", 1);
    if (SoundManager::Instance) SoundManager::Instance->ContinueMusic();
  }
  ShowMarkers();
}

void SettingPanel::Vibration() {
  // A missing entry counts as on, so the first press stores 0.
  Store().SetInt("Vibration", Store().GetInt("Vibration", 1) == 1 ? 0 : 1);
  ShowMarkers();
}

void SettingPanel::LowSettings() {
  Click();
  isLowSettings = !isLowSettings;
  // Both the stored value and the field are updated before the listeners run, since they read the
  // new quality from here.
  PrefInfo::SetLowSettings(isLowSettings);
  onChangedListener.Invoke();
  ShowMarkers();
}

void SettingPanel::SetUp() {
  // A finished level belongs to its result screen, so settings don't open over it.
  if (GameController::Instance && GameController::Instance->isLevelDone) return;
  if (homeObj) homeObj->SetActive(GameUI::Instance && GameUI::Instance->IsShowing());
  Show();
  if (GameController::Instance) GameController::Instance->canDrawPin = false;
  if (GameUI::Instance) GameUI::Instance->canBack = false;
  if (Home::Instance) Home::Instance->isQuitActive = true;
}

// Undoes the three flags from SetUp. A flag added there needs its counterpart here.
void SettingPanel::Deactive() {
  Panel::Deactive();
  if (GameUI::Instance) GameUI::Instance->canBack = true;
  if (Home::Instance) Home::Instance->isQuitActive = false;
  if (GameController::Instance) GameController::Instance->canDrawPin = true;
}

void SettingPanel::OpenLanguage() {
  if (LanguagePanel::Instance) LanguagePanel::Instance->SetUp(false);
}

void SettingPanel::ToHome() {
  Close();
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  // A level left at another speed would otherwise carry it over to the home screen.
  qm::Time::timeScale = 1;
  GameController* game = GameController::Instance;
  if (game && game->ps && !isLowSettings) game->ps->Stop(true);
  if (GameUI::Instance) GameUI::Instance->Close();
  if (game) {
    game->Clear();
    // SetUp refuses to open while this is true, so leaving it set would block the settings from
    // the home screen.
    game->isLevelDone = false;
  }
  // Comes last, when the level's pieces and its UI have been cleared away.
  if (Home* home = Home::Instance) {
    home->SetUp();
    home->Show();
  }
}

}  // namespace quill
