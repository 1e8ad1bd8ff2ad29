#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill {

// The root map of a treasure-mode level: pipe bodies and hoses (and perhaps pins) the player
// routes water, lava and coins through. At the first start it finds out what the level asks
// for (monsters to kill, coins, a chest, a princess, a lava wall), then counts killed
// monsters and reports the result straight to the game controller. Its first child is the
// authored layout (first child "Dynamic", holding the pieces), played from a fresh copy at
// every try.
class PipeLevelMap : public LevelMap {
 public:
  bool isGoblin = false;
  bool isGold = false;
  bool isChest = false;
  bool isDoor = false;
  bool haveWater = false;
  int goblinCount = 0;
  qm::ObjectRef<qm::GameObject> tutObj;
  int totalGoblinKilled = 0;

  static constexpr float WinDelay = 1;   // seconds between the win and the win screen
  static constexpr float CheerDelay = 1; // and on to the hero's cheer in a monster level

  void OnDrag(qm::Component* pin) override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  void SetUp(int level) override;

  // A hose end locked onto a mouth: the tutorial has been followed.
  void OnConnectPipe();
  // The live pieces of the level being played.
  qm::GameObject* Pieces() const { return dynamicContent.get(); }
  bool IsMonsterLevel() const { return isGoblin && !isDoor && !isGold && !isPrincess && !isChest; }

 private:
  qm::Routine DoWin();
  qm::Routine DoCheer();
};

}  // namespace quill
