#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/flow/LevelMap.h"

namespace quill {

class WoodBlock;

// The tower mode's map: a treasure chest on a tall tower of wooden blocks far above the hero.
// The camera pans up to a high chest first (no taps meanwhile), then follows it down as the
// player knocks blocks out. What reaches the hero decides the level; this map only hands the
// first outcome to the game controller.
class TowerMode : public LevelMap {
 public:
  qm::ObjectRef<qm::GameObject> tutObj;
  qm::ObjectRef<qm::Transform> cam;  // the camera rig
  qm::ObjectRef<qm::GameObject> bg;  // the tower backdrop
  std::vector<qm::ObjectRef<WoodBlock>> blocks;
  qm::ObjectRef<Character> followChest;
  bool didMoveCam = false;
  bool canDestroy = false;
  bool isHigh = false;
  qm::Vec3 pos{};
  qm::Vec3 bgPos{};
  qm::Vec3 defaultPos{};
  float a = 0.99f;
  float delay = 0.5f;
  bool cleaning = false;

  static constexpr float HighChest = 4;    // a chest above this is panned up to first
  static constexpr float Follow = 0.1f;    // the share of the gap the rig covers each frame
  static constexpr float PanDone = 0.1f;   // the pan has reached the chest within this
  static constexpr float StartInertia = 0.99f, InertiaStep = 0.005f, MinInertia = 0.95f;

  void SetUp(int level) override;
  void Init() override;
  void OnDrag(qm::Component* pin) override;
  void Finish() override;
  void Lose() override;
  void Update() override;
  void OnDisable() override;

  void DestroyAllBlock();
  void Clean();
  void HideLevel();
  void OnClean() { cleaning = true; }

 private:
  void MoveCamera(float y);
};

}  // namespace quill
