#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill {

// The block mode's map: wooden blocks hold rocks, weights, coins and creatures, and the player
// taps blocks away to let them fall. Its first child is the authored layout (first child
// "Pieces", then the frame), played from a fresh copy at every try. Without a goal (coins, a
// chest, a princess) the level is won when every goblin and spider is dead. Losing here costs
// no life.
class BlockLevelMap : public LevelMap {
 public:
  bool isGoblin = false;
  bool isGold = false;
  bool isPrincess = false;  // this map's own flag, apart from the base's
  bool isChest = false;
  int goblinCount = 0;
  qm::ObjectRef<qm::GameObject> tutObj;
  int totalGoblinKilled = 0;
  bool cleaning = false;

  static constexpr float VerdictDelay = 1;  // seconds between the verdict and its screen

  void Init() override;
  void SetUp(int level) override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  void OnDrag(qm::Component* pin) override;

  void Clean();
  void OnClean() { cleaning = true; }
  void HideLevel();

  // The live pieces of the level being played.
  qm::GameObject* Pieces() const;

 private:
  qm::Routine DoWin();
  qm::Routine DoLose();
};

}  // namespace quill
