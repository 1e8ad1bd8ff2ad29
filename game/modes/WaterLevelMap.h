#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Assets.h"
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
  // The round-done tick played with the star burst when the goal is reached.
  qm::AssetRef<qm::AudioClip> roundDoneSFX{"audio/recipes/round_done.json"};

  static constexpr int RoundDoneEffect = 6;     // the sparkle: stars over the hero
  static constexpr int CoinSparkleEffect = 12;  // the gold flash each leftover coin goes in
  static constexpr float CoinGap = 0.04f;       // seconds between two leftover coins going
  static constexpr qm::Vec3 StarsAbove{0, 0.6f, 0};

  void OnDrag(qm::Component* pin) override;
  void ShowHint() override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  // Keeps the flat level index the mission gave the round: `level` is the mission's number.
  void SetUp(int level) override;

  // Gives every active body of water or lava under `pieces` its pool index (the water bodies
  // and the lava bodies each counted from 0, by name); true when there is any.
  static bool NumberLiquids(qm::GameObject* pieces);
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
  void PlayRoundDone();
  qm::Routine DoClearCoins(std::vector<qm::ObjectRef<qm::GameObject>> coins);
  qm::Routine DoFreeze();

  qm::Coroutine hintRoutine;
};

}  // namespace quill
