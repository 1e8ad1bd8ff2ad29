#pragma once
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill {

// The root map of a sword-mode level: one scene of pins, a sword for the hero and what it must
// get past. Its first child is the authored layout (first child "Pieces", then the frame),
// played from a fresh copy at every start. The level is won when the hero reaches its goal
// (the hero's Finish) or every monster is dead, and lost when the hero, or its sword, is.
class SwordLevelMap : public LevelMap {
 public:
  int goblinCount = 0;
  int totalGoblinKilled = 0;
  bool haveWater = false;
  float winDelay = 2;  // seconds between the win and the win screen

  static constexpr float AmbienceVolume = 0.5f;

  void SetUp(int level) override;
  void Check() override;
  void Finish() override;
  void Lose() override;

  // The live pieces of the level being played.
  qm::GameObject* Pieces() const;

 private:
  qm::Routine DoWin();
};

}  // namespace quill
