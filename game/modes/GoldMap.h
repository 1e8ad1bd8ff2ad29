#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"
#include "game/flow/Notification.h"

namespace quill {

class WeightChest;

// A gold round: a shaft of dirt the player digs, gold at the top, the weighing chest at the
// bottom. A tall shaft scrolls: the camera pans up to the gold once, then follows the falling
// gold unless the player holds the HUD's scroll bar.
class GoldMap : public LevelMap {
 public:
  static inline Notification<> onFinish;

  qm::ObjectRef<qm::GameObject> tutObj;
  qm::ObjectRef<qm::Transform> cam;
  qm::ObjectRef<WeightChest> chest;
  int goblinCount = 0;
  bool isHigh = false;
  bool didMoveCam = false;
  qm::ObjectRef<qm::Transform> target;
  qm::ObjectRef<qm::Transform> followTarget;
  bool scrollable = false;
  bool isKey = false, isChicken = false, isBanana = false;
  float first = 0;
  qm::Vec3 pos;
  qm::Vec3 defaultPos;
  float a = 0.99f;
  float delay = 0.5f;
  float autoScrollTimer = 0;
  float scrollValue = 0;
  bool haveWater = false;
  int totalGoblinKilled = 0;
  bool cleaning = false;

  // Below this the round fits the screen; above the second it pans up before play.
  static constexpr float ScrollFrom = 3.55f;
  static constexpr float PanFrom = 4;
  static constexpr float HoldOff = 2;  // seconds the follow waits after the scroll bar is let go

  // The gold round being played, when the selected mission's current round is one.
  static GoldMap* Current();

  int GetGoblin() const { return goblinCount; }
  void OnScrollChanged(float value) { scrollValue = value; }

  void OnDrag(qm::Component* pin) override;
  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  void SetUp(int level) override;
  void Update() override;
  void OnDestroy() override;

  void HideLevel();
  void Clean();
  void OnClean() { cleaning = true; }
  void SetActive();

 private:
  void MoveCamera(float height);
  void Unsubscribe();
  qm::Routine DoWin();
  qm::Routine DoCameraReturn();
  qm::Routine DoFreeze();
  uint64_t scrollListener = 0;
  float delayLeft = 0;
};

}  // namespace quill
