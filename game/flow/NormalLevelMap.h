#pragma once
#include <vector>

#include "game/flow/LevelMap.h"

namespace quill {

// The root map of a normal-mode mission. Its layout holds the mission's round maps in round
// order; it shows one round at a time, resumes at the round saved for the mission, moves on
// when a round is won and hands the mission's win or loss to the game controller.
class NormalLevelMap : public LevelMap {
 public:
  std::vector<qm::ObjectRef<LevelMap>> maps;  // the live layout's round maps, in child order
  int currentRound = 0;
  qm::ObjectRef<LevelMap> currentMap;
  int previousTotalLevel = 0;
  float ambienceVol = 0.5f;
  bool cleaning = false;

  void OnDrag(qm::Component* pin) override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  // `level` is the mission number (1-based).
  void SetUp(int level) override;

  // The goal of the current round was reached.
  void SetMissionWin();
  // Called by a round map at the end of its win routine.
  void SetRound();
  void QuickSkip();

  int GetRound() const { return static_cast<int>(maps.size()); }
  LevelMap* GetRound(int index) const;
  int GetCurrentRound() const { return currentRound; }
  // 0 water, 1 gold, 2 choice (riddle); 0 for any other map.
  int GetRoundType(int round) const;

 private:
  qm::Routine DoNextRound();
  qm::Routine DoMissionWin();
  qm::Routine DoLoseRound();
  // The mission is decided, or its current round is (won, its win still playing out).
  bool IsRoundDecided() const;
  void ResetCoinCount();
  void ClearSpawned();
  void MarkRoundWon();
  // The HUD, ambience, backdrop and analytics of the round that just became current.
  void PresentCurrentRound(bool isUpdateProgress);
};

}  // namespace quill
