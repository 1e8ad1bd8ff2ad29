#pragma once
#include "engine/core/Routine.h"
#include "game/flow/LevelMap.h"

namespace quill {

// A riddle round: a short scene plays, two picture buttons pop up, and the outcome of the one
// tapped wins or loses the round. It plays the copy of the round the mission made, as it is.
class ChoiceLevelMap : public LevelMap {
 public:
  bool cleaning = false;

  void Init() override;
  void Check() override;
  void Finish() override;
  void Lose() override;
  // Keeps the flat level index the mission gave the round: `level` is the mission's number.
  void SetUp(int level) override;

  // A rock where `obj` is, for riddles that drop rocks.
  void GenRock(qm::GameObject* obj, qm::GameObject* other);
  void Clean();
  void HideLevel();
  void OnClean() { cleaning = true; }

 private:
  qm::Routine DoFinish();
};

}  // namespace quill
