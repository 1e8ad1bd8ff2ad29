#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "game/flow/MissionInfo.h"

namespace quill {

class LoadingScreen;

// The game scene's controller: the level catalogue (modes, missions and rounds, the thresholds
// at which challenge levels open), the start-up repairs, and starting a level behind a fade.
class Controller : public qm::Component {
 public:
  static inline Controller* Instance = nullptr;
  static inline std::vector<std::string> MODE_NAMES = {"NORMAL MODE", "TREASURE MODE", "TOWER MODE",
                                                       "BLOCK MODE",  "SWORD MODE",    "IQ"};
  static inline int TOTAL_MODE = 4;
  static constexpr int BatchSize = 5;  // challenge levels opened per threshold
  static constexpr float ChangeWait = 1.6f;  // from PLAY to the bar's last stretch
  static constexpr float CoverIn = 0.25f;    // the loading screen fades in over the backdrop
  static constexpr float CoverOut = 0.25f;   // and out over the home screen at start-up
  static constexpr float WaitShare = 0.5f;   // of the bar filled during ChangeWait

  qm::ObjectRef<qm::GameObject> pleaseWaitPanel, gameCam, menuCam;
  qm::ObjectRef<qm::GameObject> loadingObj;
  bool isTest = false;
  bool testLevel = false;
  int iqPack = 0;
  qm::ObjectRef<qm::GameObject> loading;  // the level-change cover: the loading screen
  // Row r: challenge mode r + 1; column c: the normal-mode level number (flat index + 1) from
  // which challenge levels 1 to 5 × (c + 1) are open. 999 never opens.
  std::array<std::array<int, 16>, 5> levelChallengeUnlock = {{
      {16, 22, 52, 58, 88, 94, 136, 142, 208, 214, 256, 262, 304, 310, 352, 358},
      {28, 34, 64, 70, 100, 106, 160, 166, 220, 226, 268, 274, 316, 322, 999, 999},
      {40, 46, 76, 82, 112, 118, 184, 190, 232, 238, 280, 286, 328, 334, 376, 382},
      {124, 130, 148, 154, 172, 178, 196, 202, 244, 250, 292, 298, 340, 346, 999, 999},
      {150, 150, 200, 200, 250, 250, 300, 300, 349, 349, 999, 999, 999, 999, 999, 999},
  }};
  std::vector<int> iqUnlockLevel = {150, 200, 250, 999};
  std::vector<MissionInfo> infos;     // authored: entry i is mission i with its round count
  std::vector<MissionInfo> newInfos;  // flattened: one entry per round

  void Awake() override;
  void OnDestroy() override;

  int GetTotalLevel() const { return static_cast<int>(newInfos.size()); }
  MissionInfo GetMission(int index) const;
  // Flat index of round `round` of mission `mission` (both 0-based): the total past the last
  // mission, -1 when the mission has no such round.
  int GetLevel(int mission, int round) const;
  // How many levels of a challenge mode are open.
  int GetMaxLevel(int mode) const;
  // 0 when the normal-mode level number has reached a batch of mode 1 (with `isFirst` telling
  // whether it is the first threshold of its pair), else -1.
  int IsAtUnlockLevel(int currentLevel, bool& isFirst) const;

  void PlayChallenge(int level, int mode);
  void PrepareLevel(int level, int mode);
  void QuickSkip();
  void OnLanguageChanged();
  void SetUp();
  void SetUpHome() { SetUp(); }
  void FlattenMissions();

 private:
  qm::Routine DoDelayedSetUp();
  qm::Routine DoChangeLevel(int level, int mode);
  static LoadingScreen* Screen(const qm::ObjectRef<qm::GameObject>& obj);
  qm::Localization::ListenerId languageListener = 0;
};

}  // namespace quill
