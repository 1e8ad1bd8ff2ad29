#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/PanelTween.h"
#include "engine/ui/Text.h"
#include "game/ui/UISkeleton.h"

namespace quill {

// The main menu between games: the player's progress, play (the normal mode where the player
// left it), the challenge modes once the normal mode is far enough, the level grid and the
// settings. `isStarted` blocks a second start while a game is being opened; `isQuitActive`
// blocks the quit prompt while the level grid is open.
class Home : public qm::Component {
 public:
  static inline Home* Instance = nullptr;
  qm::ObjectRef<qm::Text> levelText;
  qm::ObjectRef<qm::GameObject> modePanel;
  qm::ObjectRef<qm::PanelTween> anim;  // the logo's entrance
  qm::ObjectRef<qm::PanelTween> ani;   // the menu's own exit
  qm::ObjectRef<qm::ParticleSystem> ps;
  qm::ObjectRef<UISkeleton> heroAnim;  // the hero idling on the hill
  bool isStarted = false;
  bool isQuitActive = false;

  void PostInit();
  // Prepared (and listening) before it ever wakes, so it lets go in its destructor.
  ~Home() override;
  void SetUp();
  void OnLanguageChanged();
  void PlayNow();
  void PlayChallenge(int challenge);
  void PlayIQMode(int pack);
  void ShowComingSoonIQ();
  void OpenSelectLevel();
  void OpenSetting();
  void OpenLanguage();
  void OpenShop();
  void ShowPS();
  void StopPS();
  void Hide();
  void Show() { Active(); }
  void Active();
  void Deactive();
  // The back button with nothing open: offer to quit, unless a game is starting or the level
  // grid is open.
  void OnBack();
  // A developer's reset of every saved value.
  void ClearALl();

  // The displayed normal-mode level the player reaches next, from 1.
  static int NextLevel();

  int setUpCount = 0;  // how often the menu was set up; the flow's own tests read it

 private:
  bool HasHearts() const;
  void WriteLevelText();
  qm::Localization::ListenerId languageListener = 0;
};

}  // namespace quill
