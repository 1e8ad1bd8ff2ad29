#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "game/flow/Notification.h"
#include "game/ui/Panel.h"

namespace quill {

class MissionProgressPanel;

// The HUD over a level being played: the level line (with the mode's name in a challenge),
// home, retry, skip for a rewarded advert, the hint in the IQ mode, the lives or advert
// button, the treasure maps' scroll bar and the touch state the gold map polls. It also runs
// the short pause between a verdict and its result screen.
class GameUI : public Panel {
 public:
  enum class Result { None, Win, Fail };
  static inline GameUI* Instance = nullptr;
  static inline Notification<float> onScroll;
  static inline bool isPointerDown = false, isPointerUp = false, isPointerHold = false;

  qm::ObjectRef<qm::Text> levelText, challengeLevelText, modeText, questionText, iqLevelText;
  qm::ObjectRef<qm::GameObject> progressObj, normalObj, challengeObj, heartBtnObj, adBtnObj, hintObj, iqBarObj;
  std::string retrySFX, homeSFX;
  qm::ObjectRef<qm::RectTransform> bottom;
  qm::ObjectRef<MissionProgressPanel> progressPanel, progressChallengePanel;
  qm::ObjectRef<qm::GameObject> skipBtn;
  qm::ObjectRef<qm::ScrollBar> scrollBar;
  bool canBack = true;

  void Awake() override;
  // Prepared (and listening) before it ever wakes, so it lets go in its destructor.
  ~GameUI() override;
  void Update() override;

  void PostInit() override { Instance = this; }
  void Show() override { Active(); }
  void Active() override;
  void Hide() override;
  void Deactive() override;
  void Close() override { Deactive(); }
  // In a level the back button pauses (when the HUD may act) rather than closing the HUD.
  void OnBack() override;

  void SetUp(int level, int mode);
  // `level` is the flat index of the round on screen; the player sees it + 1.
  void SetLevel(int level);
  void UpdateProgressPanel();
  void SetSkipButton(bool isActive);
  void CheckAd();
  void InitScroll();
  void SetScroll(bool isActive);
  static bool GetTouchDown();
  static bool GetTouchUp();
  static bool GetTouch() { return isPointerHold; }
  // The player's finger is on the scroll bar: the gold round stops following its gold.
  static bool IsHoldingScroll() { return Instance && Instance->scrollBar && Instance->scrollBar->isDragging(); }

  void ShowResult(int level, int earnedCoin);
  void ShowResultFail(int level, int earnedCoin);

  // Buttons.
  void OpenPause();
  void OpenSetting();
  void OpenHeart();
  void ToHome();
  void Retry();
  void Skip();
  void ShowHint();

  // 7 → "007": the level numbers on the HUD and the result screens.
  static std::string Pad3(int n);
  // "LEVEL 007" in the player's language.
  static std::string LevelLine(int n);

  // What the HUD was last asked to show; the flow's own tests read these.
  int shownLevel = -1;
  int progressUpdates = 0;
  bool isSkipButton = true;
  Result lastResult = Result::None;
  int resultLevel = 0;
  int resultCoin = 0;
  int resultCount = 0;

 private:
  qm::Routine DoShowResult(int level, int earnedCoin);
  qm::Routine DoShowResultFail(int level);
  static void HidePlayingMap();
  static void HidePlayingMapOnceOpen(qm::Component* panel);
  int scrollListener = 0;
};

}  // namespace quill
