#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/Notification.h"

namespace quill {

class LevelManager;

// Runs one level at a time: sets it up through the level manager, keeps the current level and
// mode, turns the first verdict of the level map into results (progress, coins, IQ, the win or
// lose screen, the announcement of newly opened challenge levels), and restarts, advances or
// leaves levels when the screens ask.
class GameController : public qm::Component {
 public:
  static inline GameController* Instance = nullptr;
  qm::ObjectRef<LevelManager> levelManager;
  int currentLevel = 0;  // the mission number in mode 0, the level number otherwise (1-based)
  int currentMode = 0;
  int currentEarnedCoin = 0;
  int playCount = 0;
  bool isInstantWin = false;
  qm::ObjectRef<qm::ParticleSystem> ps;  // the normal mode's ambient particles
  bool canDrawPin = false;
  bool isBanana = false, isKey = false, isTorch = false, isJewel = false, isScissor = false, isShield = false;
  bool isLevelDone = false;

  static constexpr int FirstWinCoins = 30;
  static constexpr int RepeatWinCoins = 2;
  static constexpr int RatingMission = 3;

  void Start() override;
  void OnDestroy() override;

  void Init();
  void OnChanged();
  void SetUp(int level, int mode, bool isFromMenu, bool delay);
  // False when the level could not be loaded; nothing of it is then on screen.
  bool PrepareLevel(int level, int mode);
  void Clear();
  void Retry();
  void NextLevel();
  void Close();
  void ToLevelMenu();
  void FinishLevel();
  void GameOver();
  void QuickSkip();
  void QuickSkip2();

  // The shown number (flat index + 1) of the normal-mode round on screen; 0 when none.
  int CurrentRoundNumber() const;

 private:
  bool IsLowSettings() const;
  // Steps 4 and 5 of a win: this level's record becomes 3 stars, the next one opens.
  void SaveWinRecords(int stars);
  // The challenge mode whose batch the round just won opened, or 0.
  int AnnouncedMode(bool& isFirst) const;
  qm::Routine DoRate();
  void ShowLoadFailure();
  Notification<>::Id settingsListener = 0;
};

}  // namespace quill
