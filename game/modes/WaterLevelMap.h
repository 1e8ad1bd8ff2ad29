#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "game/flow/IHintCheckPoint.h"
#include "game/flow/LevelMap.h"
#include "game/flow/Notification.h"

namespace quill {

// A water round of a normal-mode mission: pins, liquids, monsters and a goal. At start it
// finds out what the round holds (which bodies of water and lava, monsters to kill, a chest or
// a princess), then counts killed monsters, wins or loses the round and drives the hint hand.
class WaterLevelMap : public LevelMap {
 public:
  // Raised when a water round is won (items listen to it).
  static inline Notification<> onFinish;

  // The round's hint pieces, in hierarchy order.
  std::vector<qm::ObjectRef<qm::Component>> checkPoints;
  // The round watches its hint pieces and sends the hero on its path once all are passed.
  bool isCheckWinManual = false;
  int goblinCount = 0;
  qm::ObjectRef<qm::GameObject> tutObj;
  bool haveWater = false;
  int totalGoblinKilled = 0;
  bool cleaning = false;

  void OnDrag(qm::Component* pin) override;
  void ShowHint() override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  // Keeps the flat level index the mission gave the round: `level` is the mission's number.
  void SetUp(int level) override;

  // A rock where `obj` is, for a liquid body's authored collision event.
  void GenRock(qm::GameObject* obj, qm::GameObject* other);
  void HideLevel();
  void Clean();
  void OnClean() { cleaning = true; }
  // Freezes the game for 0.4 s of real time.
  void SetActive();

 private:
  static IHintCheckPoint* AsCheckPoint(qm::Component* c) { return dynamic_cast<IHintCheckPoint*>(c); }
  // The first hint piece not yet passed, up to the first whose name holds a "."
  qm::Component* FirstUnpassed() const;
  qm::Routine DoHint(qm::ObjectRef<qm::Component> target);
  qm::Routine DoWatchCheckPoints();
  qm::Routine DoWin();
  qm::Routine DoFreeze();

  qm::Coroutine hintRoutine;
};

}  // namespace quill
